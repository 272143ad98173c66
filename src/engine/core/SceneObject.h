#pragma once
// SceneObject: a named node of a scene with a Transform and owned components. A scene owns its root
// objects, an object owns its children and components; everything else holds a Ref.
// Structural calls made while the engine walks this object's tree (its destruction) are refused by an
// assert; destroy requests from callbacks are queued (Destroy) or run without freeing memory until the
// end of the frame (DestroyImmediate), so callers up the stack never see freed memory.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/SmallObjectPool.h"

namespace engine {

class Scene;

namespace detail {
// The lists an object keeps of its children and components (and a scene of its roots).
template <class T>
using OwnedList = std::vector<std::unique_ptr<T>, PoolAllocator<std::unique_ptr<T>>>;

void ComponentAdded(Component& component);
void CheckMutable(const SceneObject& object, const char* what);
}  // namespace detail

class SceneObject final : public Object {
 public:
  // A new active object: a child of parent, or a root of the scene being built / the active scene.
  static SceneObject& Create(std::string name = "New Object", Transform* parent = nullptr);
  static SceneObject& Create(std::string name, Scene& scene);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // "Untagged" unless set.
  const std::string& tag() const;
  void SetTag(std::string tag);
  bool CompareTag(std::string_view other) const { return tag() == other; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and every parent up to the root.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  // Swaps the transform for a derived kind (RectTransform), keeping local values; returns the new one.
  template <std::derived_from<Transform> T>
  T& ReplaceTransform();

  // The scene that owns this object's root.
  Scene& scene() const;
  SceneObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject& GetChild(int index) const;
  // Set while the object is being torn down (its OnDisable/OnDestroy calls are running).
  bool isBeingDestroyed() const { return destroying_; }

  // Adds a component built from args. Outside a build, Awake and OnEnable run before this returns when
  // the object is active; the result may then already be destroyed (test IsAlive if Awake can do that).
  template <std::derived_from<Component> T, class... Args>
  T& AddComponent(Args&&... args);
  // The first component of type T (enabled or not), or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object and its ancestors, nearest first; inactive objects only with includeInactive.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  int componentCount() const { return static_cast<int>(components_.size()); }
  Component& GetComponentAt(int index) const { return *components_.at(static_cast<std::size_t>(index)); }

 private:
  friend class Transform;
  friend class Scene;
  friend struct detail::Lifecycle;

  SceneObject(std::string name, SceneObject* parent, Scene* scene);
  void SetParentObject(SceneObject* parent, bool keepWorld);
  // The list that owns this object: its parent's children or its scene's roots.
  detail::OwnedList<SceneObject>& Siblings() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  int SiblingCount() const { return static_cast<int>(Siblings().size()); }
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const;

  std::string name_;
  std::unique_ptr<std::string> tag_;  // few objects carry a tag; null reads "Untagged"
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  // The transform lives inside its object (one block instead of two per object); a derived kind from
  // ReplaceTransform lives on its own and takes over, and the inner one is retired.
  Transform ownTransform_;
  std::unique_ptr<Transform> replacedTransform_;
  Transform* transform_ = &ownTransform_;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  detail::OwnedList<SceneObject> children_;
  detail::OwnedList<Component> components_;
};

template <std::derived_from<Transform> T>
T& SceneObject::ReplaceTransform() {
  detail::CheckMutable(*this, "replace the transform of");
  auto replacement = std::make_unique<T>(*this);
  replacement->CopyFrom(*transform_);
  T& result = *replacement;
  detail::ObjectAccess::Retire(*transform_);
  replacedTransform_ = std::move(replacement);
  transform_ = &result;
  return result;
}

template <std::derived_from<Component> T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  detail::CheckMutable(*this, "add a component to");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& result = *component;
  static_cast<Component&>(result).owner_ = this;
  static_cast<Component&>(result).phaseWork_ = detail::PhaseWorkOf<T>();
  if (components_.empty()) components_.reserve(2);  // most objects carry one or two
  components_.push_back(std::move(component));
  detail::ComponentAdded(result);
  return result;
}

template <class T>
T* SceneObject::GetComponent() const {
  if constexpr (std::is_base_of_v<Transform, T>) {
    return dynamic_cast<T*>(transform_);
  } else {
    for (const auto& component : components_)
      if (auto* match = dynamic_cast<T*>(component.get()); match && component->IsAlive()) return match;
    return nullptr;
  }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_)
    if (auto* match = dynamic_cast<T*>(component.get()); match && component->IsAlive()) found.push_back(match);
  return found;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& found, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if constexpr (std::is_base_of_v<Transform, T>) {
    if (auto* match = dynamic_cast<T*>(transform_)) found.push_back(match);
  } else {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && component->IsAlive()) {
        found.push_back(match);
        if (firstOnly) return;
      }
    }
  }
  for (const auto& child : children_) {
    if (firstOnly && !found.empty()) return;
    child->CollectInChildren(found, includeInactive, firstOnly);
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? nullptr : found.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* object = this; object; object = object->parent_) {
    if (!includeInactive && !object->activeInHierarchy_) continue;
    if (T* match = object->GetComponent<T>()) return match;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
