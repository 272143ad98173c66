/*
 * Queues scene loads and unloads and carries them out one at a time. The public calls check their
 * arguments and append a request that shares an AsyncOperation with the caller. SceneStep counts
 * down the request at the front, and on its last step removes or builds scenes, tells the watchers
 * and finishes the operation. Scenes, builders and requests live in the current Runtime, while the
 * watchers sit in a map of their own.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/detail/Guarded.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

// A callback added after the operation has finished runs at once, inside this call; earlier ones
// wait for Finish.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (isDone_) {
    callback(*this);
    return;
  }
  completed_.push_back(std::move(callback));
}

void AsyncOperation::Finish() {
  progress_ = 1.0f;
  isDone_ = true;
  // The list is moved out after isDone_ is set, so a callback that registers another one has it
  // run at once and does not disturb this loop.
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& callback : callbacks) detail::Guarded("a scene operation callback", [&] { callback(*this); });
}

namespace {

using detail::CurrentRuntime;
using detail::Runtime;
using detail::SceneRequest;

// The name is checked here because SceneStep later uses the builder it looks up without testing
// the result. The steps value is the number of SceneStep calls the request takes once it is at the
// front.
std::shared_ptr<AsyncOperation> QueueLoad(std::string_view name, LoadSceneMode mode, int steps) {
  Runtime& runtime = CurrentRuntime();
  if (!runtime.builders.contains(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' is not registered.");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  runtime.sceneRequests.push_back({.kind = SceneRequest::Kind::Load,
                                   .name = std::string(name),
                                   .mode = mode,
                                   .stepsLeft = steps,
                                   .totalSteps = steps,
                                   .operation = operation});
  return operation;
}

// Keyed by growing ids, so watchers are told in the order they were added.
std::map<std::uint64_t, SceneManager::SceneWatcher>& Watchers() {
  static std::map<std::uint64_t, SceneManager::SceneWatcher> watchers;
  return watchers;
}

void TellWatchers(const std::string& name, bool loaded) {
  // A copy: a watcher may remove itself.
  const auto watchers = Watchers();
  // A watcher removed during this round is still told in it, since the loop runs over the copy.
  for (const auto& entry : watchers) {
    const SceneManager::SceneWatcher& watcher = entry.second;
    detail::Guarded("a scene watcher", [&] { watcher(name, loaded); });
  }
}

// Removes a loaded scene and tells the watchers.
void Unload(Runtime& runtime, Scene& scene) {
  // Copied before the removal, so the notice does not depend on what happens to the scene.
  const std::string name = scene.name();
  detail::Lifecycle::RemoveScene(runtime, scene);
  TellWatchers(name, false);
}

}  // namespace

void detail::Lifecycle::RemoveScene(Runtime& runtime, Scene& scene) {
  detail::Lifecycle::ClearScene(scene);
  // Objects made by OnDestroy callbacks of the scene go with it too.
  detail::Lifecycle::ClearScene(scene);
  auto it = std::ranges::find(runtime.scenes, &scene, &std::unique_ptr<Scene>::get);
  // A scene that is not in the loaded list is only emptied; it is neither retired nor moved.
  if (it == runtime.scenes.end()) return;
  scene.isLoaded_ = false;
  detail::ObjectAccess::Retire(scene);
  // Ownership passes to the graveyard, so the Scene object outlives this call and the erase below
  // drops only an empty slot.
  runtime.graveyard.push_back(std::move(*it));
  runtime.scenes.erase(it);
  if (runtime.active == &scene) runtime.active = runtime.scenes.empty() ? nullptr : runtime.scenes.front().get();
}

// Only works on a root, since scene_ is null on children. The owning pointer moves to the new list
// before its old slot is erased, so the object itself is never destroyed or copied.
void detail::Lifecycle::MoveRoot(SceneObject& root, Scene& to) {
  auto& from = root.scene_->roots_;
  auto it = std::ranges::find(from, &root, &std::unique_ptr<SceneObject>::get);
  to.roots_.push_back(std::move(*it));
  from.erase(it);
  root.scene_ = &to;
  StructureChanged(CurrentRuntime());
}

void detail::Lifecycle::SceneStep(Runtime& runtime) {
  if (runtime.sceneRequests.empty()) return;
  SceneRequest& request = runtime.sceneRequests.front();
  const bool isLoad = request.kind == SceneRequest::Kind::Load;
  // Only the front request advances, by one step per call. A request with one step skips this
  // branch, which also keeps the division by totalSteps - 1 below away from zero.
  if (--request.stepsLeft > 0) {
    const float done = static_cast<float>(request.totalSteps - request.stepsLeft);
    // A load of 3 steps reports 0.45, then 0.9, and reaches 1 in Finish after the build; an unload
    // of 2 steps reports 0.5 first.
    request.operation->progress_ =
        isLoad ? 0.9f * done / static_cast<float>(request.totalSteps - 1) : done / static_cast<float>(request.totalSteps);
    return;
  }
  // Taken off the queue before any scene code runs, because builders, watchers and callbacks may
  // queue further requests.
  SceneRequest finished = std::move(request);
  runtime.sceneRequests.pop_front();

  if (isLoad) {
    // The old scenes go before the new one joins the list, so the unload loop cannot reach it.
    // Removing the last one leaves runtime.active null until it is set below.
    if (finished.mode == LoadSceneMode::Single) {
      while (!runtime.scenes.empty()) Unload(runtime, *runtime.scenes.front());
    }
    runtime.scenes.push_back(std::make_unique<Scene>(finished.name));
    Scene& scene = *runtime.scenes.back();
    if (finished.mode == LoadSceneMode::Single || !runtime.active) runtime.active = &scene;
    {
      BuildScope build;
      Scene* previousTarget = runtime.buildTarget;
      // Parentless objects made by the builder land in this scene, even when an additive load
      // leaves another scene active.
      runtime.buildTarget = &scene;
      // Copied, so that a builder registering the same name again does not replace the function
      // while it is running.
      const SceneBuilder builder = runtime.builders.find(finished.name)->second;
      Guarded("a scene builder", [&] { builder(scene); });
      runtime.buildTarget = previousTarget;
      // Before the new objects wake, so what their Awake does (a screen shown) follows the notice.
      TellWatchers(finished.name, true);
    }
  } else if (auto* scene = static_cast<Scene*>(Resolve(finished.scene))) {
    Unload(runtime, *scene);
  }
  // Also reached when the scene to unload no longer resolves, for instance after a Single load
  // queued ahead of it, so whoever waits on the operation is still released.
  finished.operation->Finish();
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  CurrentRuntime().builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) { return CurrentRuntime().builders.contains(name); }

// Even a load of one step goes through the queue: nothing is built inside this call, and earlier
// requests come first.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  return QueueLoad(name, mode, 1);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  return QueueLoad(name, mode, kLoadFrames);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) {
    Debug::LogWarning("Scene '" + std::string(name) + "' is not loaded; nothing to unload.");
    return nullptr;
  }
  return UnloadSceneAsync(*scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
  Runtime& runtime = CurrentRuntime();
  // The persistent scene is tested for by address, as it must stay to hold the objects kept across
  // loads.
  if (!scene.IsAlive() || !scene.isLoaded() || &scene == runtime.persistent.get()) {
    Debug::LogWarning("Only a loaded scene can be unloaded.");
    return nullptr;
  }
  // A second request for the same scene shares the operation already queued instead of adding
  // another.
  for (const SceneRequest& request : runtime.sceneRequests)
    if (request.kind == SceneRequest::Kind::Unload && request.scene == scene.Id()) return request.operation;
  if (runtime.scenes.size() == 1) {
    // Some scene must stay to hold new objects.
    Debug::LogWarning("The last loaded scene cannot be unloaded.");
    return nullptr;
  }
  auto operation = std::make_shared<AsyncOperation>();
  runtime.sceneRequests.push_back({.kind = SceneRequest::Kind::Unload,
                                   .scene = scene.Id(),
                                   .stepsLeft = kUnloadFrames,
                                   .totalSteps = kUnloadFrames,
                                   .operation = operation});
  return operation;
}

// Falls back to the persistent scene while no scene is active, so the reference has something to
// refer to.
Scene& SceneManager::GetActiveScene() {
  Runtime& runtime = CurrentRuntime();
  return runtime.active ? *runtime.active : *runtime.persistent;
}

bool SceneManager::SetActiveScene(Scene& scene) {
  Runtime& runtime = CurrentRuntime();
  // Only scenes in the loaded list qualify, so the persistent scene is refused with false.
  if (std::ranges::find(runtime.scenes, &scene, &std::unique_ptr<Scene>::get) == runtime.scenes.end()) return false;
  runtime.active = &scene;
  return true;
}

int SceneManager::sceneCount() { return static_cast<int>(CurrentRuntime().scenes.size()); }

Scene& SceneManager::GetSceneAt(int index) {
  Runtime& runtime = CurrentRuntime();
  PH_ASSERT(index >= 0 && index < sceneCount(), "scene index past sceneCount()");
  return *runtime.scenes[static_cast<std::size_t>(index)];
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : CurrentRuntime().scenes)
    if (scene->name() == name) return scene.get();
  return nullptr;
}

std::uint64_t SceneManager::AddSceneWatcher(SceneWatcher watcher) {
  static std::uint64_t next = 0;
  // Ids start at 1, so 0 never names a watcher.
  Watchers().emplace(++next, std::move(watcher));
  return next;
}

void SceneManager::RemoveSceneWatcher(std::uint64_t id) { Watchers().erase(id); }

Scene& SceneManager::PersistentScene() { return *CurrentRuntime().persistent; }

void DontDestroyOnLoad(SceneObject& object) {
  Runtime& runtime = CurrentRuntime();
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  Scene& from = root->scene();
  // A tree that was already moved is left alone, so repeated calls do nothing.
  if (&from == runtime.persistent.get()) return;
  detail::CheckMutable(*root, "keep across loads");
  detail::Lifecycle::MoveRoot(*root, *runtime.persistent);
}

}  // namespace engine
