/*
 * Maintains the object tree as objects are created, moved, reordered and switched on or off. Each
 * object sits in one owning list, its parent's children or its scene's roots, and its links mirror
 * that: a root has only scene_ set, a child only parent_. Moving an object hands its owning
 * pointer from list to list and then reports to Lifecycle, which is told of structure changes and
 * active changes separately.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Scene.h"
#include "engine/core/detail/Lifecycle.h"
#include "engine/core/detail/Runtime.h"

namespace engine {

namespace detail {

// During a build the component is queued, by id rather than by pointer, and wakes later. Outside
// one it is refreshed at once, so its callbacks can run before AddComponent returns.
void ComponentAdded(Component& component) {
  Runtime& runtime = CurrentRuntime();
  if (runtime.buildDepth > 0) {
    Lifecycle::MarkPendingBuild(component, runtime);
    runtime.pendingBuild.push_back({component.Id(), component.gameObject().Id()});
  } else {
    Lifecycle::Refresh(component);
  }
}

void CheckMutable(const SceneObject& object, const char* what) {
  // The assert text is fixed, so the object's name and the refused action are printed first.
  if (object.isBeingDestroyed()) std::fprintf(stderr, "cannot %s '%s'\n", what, object.name().c_str());
  PH_ASSERT(!object.isBeingDestroyed(), "the object is being destroyed; its tree is no longer changed");
}

}  // namespace detail

// activeSelf_ starts true, so the parent's state alone decides whether the new object is active in
// the hierarchy.
SceneObject::SceneObject(std::string name, SceneObject* parent, Scene* scene)
    : name_(std::move(name)),
      activeInHierarchy_(!parent || parent->activeInHierarchy_),
      ownTransform_(*this),
      parent_(parent),
      scene_(scene) {}

SceneObject::~SceneObject() = default;

const std::string& SceneObject::tag() const {
  static const std::string kUntagged = "Untagged";
  return tag_ ? *tag_ : kUntagged;
}

void SceneObject::SetTag(std::string tag) {
  // Storing nothing for the default saves the allocation, and tag() still reads the same.
  if (tag == "Untagged") tag_.reset();
  else tag_ = std::make_unique<std::string>(std::move(tag));
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
  detail::Runtime& runtime = detail::CurrentRuntime();
  if (!parent) return Create(std::move(name), runtime.buildTarget ? *runtime.buildTarget : *runtime.active);
  SceneObject& parentObject = parent->gameObject();
  detail::CheckMutable(parentObject, "create a child under");
  // Plain new, because the constructor is private and std::make_unique could not call it. The
  // scene is null since only roots carry one.
  auto* object = new SceneObject(std::move(name), &parentObject, nullptr);
  // A parent usually gets a few children: room for them at once instead of growing one by one.
  if (parentObject.children_.empty()) parentObject.children_.reserve(4);
  parentObject.children_.emplace_back(object);
  return *object;
}

SceneObject& SceneObject::Create(std::string name, Scene& scene) {
  PH_ASSERT(scene.IsAlive() && scene.isLoaded(), "objects can only be created in a loaded scene");
  auto* object = new SceneObject(std::move(name), nullptr, &scene);
  scene.roots_.emplace_back(object);
  return *object;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Recorded even under an inactive parent, so the choice counts once that parent is active again.
  activeSelf_ = active;
  // Under an inactive parent nothing below changes; hiding the parts of a hidden tile is common.
  if (parent_ && !parent_->activeInHierarchy_ && !activeInHierarchy_) return;
  detail::Lifecycle::PropagateActive(*this);
}

// Climbs to the root because only roots store the scene; moving a whole tree therefore updates a
// single pointer.
Scene& SceneObject::scene() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return *root->scene_;
}

SceneObject& SceneObject::GetChild(int index) const {
  PH_ASSERT(index >= 0 && index < childCount(), "child index past childCount()");
  return *children_[static_cast<std::size_t>(index)];
}

detail::OwnedList<SceneObject>& SceneObject::Siblings() const {
  return parent_ ? parent_->children_ : scene_->roots_;
}

int SceneObject::GetSiblingIndex() const {
  auto& siblings = Siblings();
  auto it = std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get);
  return static_cast<int>(it - siblings.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  const int from = GetSiblingIndex();
  // Out-of-range indexes go to the nearest end: with 4 siblings, -1 becomes 0 and 9 becomes 3.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto first = siblings.begin();
  // Rotating shifts only the siblings in between and keeps their order. With A B C D, moving A
  // from 0 to 2 gives B C A D, and moving D from 3 to 1 gives A D B C.
  if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
  else if (to < from) std::rotate(first + to, first + from, first + from + 1);
  if (from != to) detail::Lifecycle::StructureChanged(detail::CurrentRuntime());
}

void SceneObject::SetParentObject(SceneObject* newParent, bool keepWorld) {
  detail::CheckMutable(*this, "move");
  if (newParent) detail::CheckMutable(*newParent, "move an object under");
  // Setting the same parent again changes nothing, not even the place among the siblings.
  if (newParent == parent_) return;
  PH_ASSERT(!newParent || !newParent->transform().IsChildOf(*transform_),
            "an object cannot become a child of itself or of its own descendant");
  // World values and the scene are read before the move, since both are found through the old
  // parent.
  const glm::vec3 worldPosition = transform_->position();
  const glm::quat worldRotation = transform_->rotation();
  const glm::vec3 worldScale = transform_->lossyScale();
  Scene& currentScene = scene();

  auto& from = Siblings();
  auto it = std::ranges::find(from, this, &std::unique_ptr<SceneObject>::get);
  // Holding the object here keeps it alive between leaving the old list and joining the new one.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    parent_ = newParent;
    scene_ = nullptr;
  } else {
    // A root stays in the scene it was in.
    currentScene.roots_.push_back(std::move(self));
    parent_ = nullptr;
    scene_ = &currentScene;
  }
  detail::Lifecycle::StructureChanged(detail::CurrentRuntime());
  if (keepWorld) {
    transform_->SetPosition(worldPosition);
    transform_->SetRotation(worldRotation);
    const glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
    glm::vec3 local = transform_->localScale();
    // A world scale of 2 under a parent scale of 4 gives a local 0.5. On an axis where the
    // parent's scale is 0 the division is skipped and the old local value stays.
    for (int axis = 0; axis < 3; ++axis)
      if (parentScale[axis] != 0.0f) local[axis] = worldScale[axis] / parentScale[axis];
    transform_->SetLocalScale(local);
  }
  // The new ancestors may differ in active state; this comes last, when links and transform are
  // final.
  detail::Lifecycle::PropagateActive(*this);
}

}  // namespace engine
