#pragma once
// Runs the routines of one Application: starts them, resumes them at their phase, stops them with their
// owner. Engine-internal.
#include "engine/core/Component.h"
#include "engine/core/detail/Runtime.h"

namespace engine::detail {

struct RoutineScheduler {
  static Coroutine Start(Runtime& runtime, Component& owner, Routine routine);
  static void Stop(Runtime& runtime, std::uint64_t id);
  static void StopAll(Runtime& runtime, Component& owner);
  // Resumes the routines due after Update (endOfFrame false) or at the end of the frame.
  static void Run(Runtime& runtime, bool endOfFrame);
  // Frees every routine; the Application is going away.
  static void Clear(Runtime& runtime);
  static bool IsRunning(const Runtime& runtime, std::uint64_t id);

 private:
  // Marks the task ended and frees its frames unless they are on the stack right now.
  static void End(RoutineTask& task);
  static void Compact(Runtime& runtime);
  static void Resume(Runtime& runtime, RoutineTask& task);
};

}  // namespace engine::detail
