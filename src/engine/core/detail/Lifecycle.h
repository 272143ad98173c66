#pragma once
// The engine side of the component lifecycle: the calls into Component, activation, destruction and
// the per-phase walks. Engine-internal.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/detail/Runtime.h"

namespace engine::detail {

enum class Phase { FixedUpdate, Update, LateUpdate };

struct Lifecycle {
  // Brings the component's Awake/OnEnable/OnDisable state in line with its object and flag.
  static void Refresh(Component& component);
  // Recomputes activeInHierarchy below object after a change, then refreshes the affected components.
  static void PropagateActive(SceneObject& object);
  static void MarkPendingBuild(Component& component, const Runtime& runtime) {
    component.buildSerial_ = runtime.openBuild;
  }
  static bool IsPendingBuild(const Component& component, const Runtime& runtime) {
    return component.buildSerial_ != 0 && component.buildSerial_ == runtime.openBuild;
  }
  // Opens or closes a build (nested ones count); closing the outermost one wakes what it made.
  static void BeginBuild(Runtime& runtime);
  static void EndBuild(Runtime& runtime);
  static void FlushBuild(Runtime& runtime);
  // A component may have started running, or objects changed order: the phase lists are collected again.
  static void StructureChanged(Runtime& runtime) { ++runtime.structureVersion; }
  // Enabled on an active object, and its type has work in the phase of workBit (a detail::PhaseBit).
  static bool RunsIn(const Component& component, std::uint8_t workBit) {
    return component.enabledCalled_ && (component.phaseWork_ & workBit) != 0;
  }
  static void StartPass(Runtime& runtime);
  static void RunPhase(Runtime& runtime, Phase phase);
  static void SendPause(Runtime& runtime, bool paused);
  static void DestroyNow(SceneObject& object);
  static void DestroyNow(Component& component);
  // Destroys every root of the scene, in order.
  static void ClearScene(Scene& scene);
  // Unloads a scene now: its objects are destroyed and it leaves the loaded list.
  static void RemoveScene(Runtime& runtime, Scene& scene);
  static void MoveRoot(SceneObject& root, Scene& to);
  static void StopRoutinesOf(Component& component);
  static void CallPause(Component& component, bool paused);
  // Runs the destroys asked for with Destroy() that are due now.
  static void ProcessDestroys(Runtime& runtime);
  // Advances the first scene request by one step.
  static void SceneStep(Runtime& runtime);
};

}  // namespace engine::detail
