#pragma once
// Scene: a named set of root objects, built by a registered builder function and owned by the
// SceneManager. Unloading a scene destroys its objects. The persistent scene holds the objects kept
// across loads (DontDestroyOnLoad).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

class SceneObject;
namespace detail {
struct Lifecycle;
}

class Scene : public Object {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene() override;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return isLoaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  SceneObject& GetRoot(int index) const;
  std::vector<SceneObject*> GetRootGameObjects() const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend struct detail::Lifecycle;

  std::string name_;
  bool isLoaded_ = true;
  detail::OwnedList<SceneObject> roots_;
};

// Builds a scene's objects. Runs inside a build, so Awake and OnEnable follow once it returns.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
