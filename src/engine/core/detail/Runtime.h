#pragma once
// The state behind one Application: clocks, scenes, the lifecycle queues and the routine scheduler.
// Engine-internal; game code uses the public headers.
#include <array>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputState.h"

namespace engine::detail {

struct RoutineTask {
  std::uint64_t id = 0;
  ObjectId owner;                // the component that started it
  Routine root;                  // owns the outermost frame, and through it any nested ones
  std::coroutine_handle<> leaf;  // the innermost frame, the one to resume
  Wait wait;
  int suspendedFrame = 0;  // frame in which it last suspended
  bool running = false;    // being resumed right now (its frames must not be freed)
  bool stopped = false;
};

struct SceneRequest {
  enum class Kind { Load, Unload };
  Kind kind = Kind::Load;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  ObjectId scene;  // for unloads
  int stepsLeft = 1;
  int totalSteps = 1;
  std::shared_ptr<AsyncOperation> operation;
};

struct TimedDestroy {
  ObjectId object;
  double due = 0.0;  // scaled game time
};

struct Runtime {
  ApplicationSettings settings;

  // Clocks, in seconds.
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtime = 0.0;  // simulated clock; the real one is read from the counter
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  double fixedAccumulator = 0.0;
  bool inFixedStep = false;
  int frameCount = 0;
  int targetFrameRate = -1;
  std::uint64_t startCounter = 0;
  std::uint64_t lastCounter = 0;
  bool paused = false;
  bool inFrame = false;

  // Scenes.
  std::map<std::string, SceneBuilder, std::less<>> builders;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  Scene* buildTarget = nullptr;  // the scene a builder is filling
  std::deque<SceneRequest> sceneRequests;

  // Lifecycle.
  int buildDepth = 0;
  std::uint32_t openBuild = 0;  // serial of the outermost open build; 0 when none is open
  struct PendingComponent {
    ObjectId component;
    ObjectId owner;  // its object, so that hidden objects' components need not be looked at
  };
  std::vector<PendingComponent> pendingBuild;  // components waiting for the build to end
  int pendingRoutines = 0;  // routines started by pending components in the open build
  std::vector<ObjectId> pendingStarts;  // components enabled but not yet started
  std::vector<ObjectId> deferredDestroys;
  std::vector<TimedDestroy> timedDestroys;
  std::vector<std::unique_ptr<Object>> graveyard;  // destroyed, freed at the end of the frame
  // Per phase (detail::Phase order): the components that may run in it, in hierarchy order, as they were
  // at structureVersion `version`; a list of an older version is collected again from the scene tree.
  struct PhaseList {
    std::vector<ObjectId> ids;
    std::uint64_t version = 0;
  };
  std::array<PhaseList, 3> phaseLists;
  // Bumped when a component may start running or objects change order.
  std::uint64_t structureVersion = 1;

  // Routines.
  std::vector<std::unique_ptr<RoutineTask>> tasks;
  std::uint64_t nextTaskId = 1;
  int routineWalkDepth = 0;  // while > 0, finished tasks are only marked, not erased

  InputState input;
};

// The current Application's runtime; asserts that one exists.
Runtime& CurrentRuntime();
Runtime* TryCurrentRuntime();

}  // namespace engine::detail
