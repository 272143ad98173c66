/*
 * Wraps the engine's scene operations in three routines that share one waiting loop: each starts
 * its operation and hands it to RunOperation, which reports progress and then completion. Two
 * file-level weak pointers remember the latest load and unload of the run scene, and
 * IsGameplayPresent combines them with a lookup by scene name. LoadGameplay asks it first, which
 * is how a second run scene is kept out.
 */
#include "manager/SceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace Ryzo::Scripts::Manager {

namespace {

// The run scene's operations in flight; a finished or missing one counts as over.
std::weak_ptr<engine::AsyncOperation> gGameplayLoad;
// Weak, so the record keeps no operation alive; RunOperation holds the shared pointer while it
// waits.
std::weak_ptr<engine::AsyncOperation> gGameplayUnload;

bool Pending(const std::weak_ptr<engine::AsyncOperation>& operation) {
  const auto live = operation.lock();
  return live && !live->isDone();
}

// The shared shape: start, progress while below 0.9 (scaled to 0..1), then wait for the end, finish.
// A missing operation (an unknown scene, nothing to unload) counts as finished, so callers never hang.
engine::Routine RunOperation(std::shared_ptr<engine::AsyncOperation> operation, bool reportAtThreshold,
                             SceneLoader::ProgressCallback onProgress, SceneLoader::FinishCallback onFinish) {
  constexpr float kThreshold = 0.9f;
  while (operation && !operation->isDone()) {
    const float progress = operation->progress();
    // With reportAtThreshold off the loop ends here without reporting 1; with it on, 0.9 / 0.9 is
    // reported as 1 first. Half way, 0.45 is reported as 0.5.
    if (progress >= kThreshold && !reportAtThreshold) break;
    if (onProgress) onProgress(progress / kThreshold);
    if (progress >= kThreshold) break;
    co_await engine::NextFrame{};
  }
  while (operation && !operation->isDone()) co_await engine::WaitForEndOfFrame{};
  if (onFinish) onFinish();
}

}  // namespace

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsyncAdditive(std::string_view name) {
  return engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::LoadSceneAsyncSingle(std::string_view name) {
  return engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
}

std::shared_ptr<engine::AsyncOperation> SceneLoader::UnloadSceneAsync(std::string_view name) {
  return engine::SceneManager::UnloadSceneAsync(name);
}

bool SceneLoader::IsGameplayPresent() {
  // Checked before the lookup, so a load under way counts whatever the lookup finds. A scene being
  // unloaded counts as absent, so the next load may start meanwhile.
  if (Pending(gGameplayLoad)) return true;
  return engine::SceneManager::GetSceneByName(GameplaySceneMap) != nullptr && !Pending(gGameplayUnload);
}

engine::Routine SceneLoader::LoadMenu(StartCallback onStartLoading, ProgressCallback onLoading,
                                      FinishCallback onFinishLoading) {
  if (onStartLoading) onStartLoading();
  co_await RunOperation(LoadSceneAsyncSingle(MenuScene), false, std::move(onLoading), std::move(onFinishLoading));
}

engine::Routine SceneLoader::LoadGameplay(StartCallback onStartLoading, ProgressCallback onLoading,
                                          FinishCallback onFinishLoading) {
  if (IsGameplayPresent()) {
    engine::Debug::LogWarning("A run scene is already loaded; the second load is refused.");
    co_return;
  }
  if (onStartLoading) onStartLoading();
  auto operation = LoadSceneAsyncAdditive(GameplaySceneMap);
  // Recorded before the wait begins, so a request made while this load runs is refused; the next
  // line moves the operation away.
  gGameplayLoad = operation;
  co_await RunOperation(std::move(operation), true, std::move(onLoading), std::move(onFinishLoading));
}

engine::Routine SceneLoader::UnloadGameplay(StartCallback onStartUnloading, ProgressCallback onUnloading,
                                            FinishCallback onFinishUnloading) {
  if (onStartUnloading) onStartUnloading();
  std::shared_ptr<engine::AsyncOperation> operation;
  if (engine::SceneManager::GetSceneByName(GameplaySceneMap)) operation = UnloadSceneAsync(GameplaySceneMap);
  // With no scene to unload this stores null, which Pending reads as over, and the finish callback
  // still runs.
  gGameplayUnload = operation;
  co_await RunOperation(std::move(operation), false, std::move(onUnloading), std::move(onFinishUnloading));
}

}  // namespace Ryzo::Scripts::Manager
