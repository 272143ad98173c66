#pragma once
// SceneLoader: switches between the two working scenes. "Menu Scene" is loaded alone, "Gameplay Scene" on
// top of it for each run and unloaded after it. The three routines run on a host the caller picks (in the
// game, MainThread, so they outlive the screen that asked) and report through optional callbacks.
//
// At most one "Gameplay Scene" exists at a time: a load asked for while one is loaded (and not being
// unloaded) or already loading is refused with a warning and reports nothing.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"

namespace Ryzo::Scripts::Manager {

class SceneLoader {
 public:
  static constexpr std::string_view MenuScene = "Menu Scene";
  static constexpr std::string_view GameplaySceneMap = "Gameplay Scene";

  using StartCallback = std::function<void()>;
  using ProgressCallback = std::function<void(float)>;  // 0..1
  using FinishCallback = std::function<void()>;

  // "Menu Scene" in place of every loaded scene.
  static engine::Routine LoadMenu(StartCallback onStartLoading = {}, ProgressCallback onLoading = {},
                                  FinishCallback onFinishLoading = {});
  // "Gameplay Scene" on top of the loaded scenes; reports 1 once the load has reached 0.9.
  static engine::Routine LoadGameplay(StartCallback onStartLoading = {}, ProgressCallback onLoading = {},
                                      FinishCallback onFinishLoading = {});
  static engine::Routine UnloadGameplay(StartCallback onStartUnloading = {}, ProgressCallback onUnloading = {},
                                        FinishCallback onFinishUnloading = {});

  static std::shared_ptr<engine::AsyncOperation> LoadSceneAsyncAdditive(std::string_view name);
  static std::shared_ptr<engine::AsyncOperation> LoadSceneAsyncSingle(std::string_view name);
  static std::shared_ptr<engine::AsyncOperation> UnloadSceneAsync(std::string_view name);

  // A run scene is loaded, or loading, and no unload of it is under way.
  static bool IsGameplayPresent();
};

}  // namespace Ryzo::Scripts::Manager
