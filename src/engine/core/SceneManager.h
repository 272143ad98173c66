#pragma once
// SceneManager: scenes by name, loaded alone (Single: the other loaded scenes are unloaded first) or on
// top (Additive), over a few frames. All calls act on the running Application. Operations run one after
// another in the order they were asked for; each advances at the end of a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool IsRegistered(std::string_view name);

  // Loads at the next scene-load step (the end of the current frame). Null, with an error logged, for a
  // name that was never registered.
  static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over kLoadFrames frames, reporting progress.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the first loaded scene of that name. Null, with a warning, when none is loaded.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);

  // Where new root objects go. The first scene loaded alone becomes active; additive loads do not
  // change it; when the active scene is unloaded the first remaining one takes over.
  static Scene& GetActiveScene();
  static bool SetActiveScene(Scene& scene);
  // Loaded scenes in load order (the persistent scene is not among them).
  static int sceneCount();
  static Scene& GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  // Holds the objects kept across loads.
  static Scene& PersistentScene();

  // Watchers of the game as a whole (the script driver's trace): told with a scene's name once it has
  // been built, before its objects wake (loaded true), and once it has been unloaded (false).
  // Process-wide, kept across Applications; the id removes the watcher again.
  using SceneWatcher = std::function<void(std::string_view name, bool loaded)>;
  static std::uint64_t AddSceneWatcher(SceneWatcher watcher);
  static void RemoveSceneWatcher(std::uint64_t id);

  static constexpr int kLoadFrames = 3;    // frames an asynchronous load takes
  static constexpr int kUnloadFrames = 2;  // frames an asynchronous unload takes
};

// Keeps the object's whole tree (from its root) across scene loads.
void DontDestroyOnLoad(SceneObject& object);

}  // namespace engine
