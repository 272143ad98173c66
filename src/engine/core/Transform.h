#pragma once
// Transform: where a scene object stands. Local position, rotation and scale are stored; world values
// are derived through the parent chain on every read, so they are never stale. The hierarchy itself
// (parent, children, sibling order) belongs to the SceneObject; the calls here are the usual shortcuts.
// UI objects use a RectTransform derived from this class (SceneObject::ReplaceTransform).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;

class Transform : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject& gameObject() const { return *owner_; }

  // Local values, relative to the parent (world units, degrees).
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position) { localPosition_ = position; }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale) { localScale_ = scale; }

  // World values.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  // World scale as the product of the scales up the chain (exact without rotated, non-uniform parents).
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // Moves by a world offset.
  void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }
  // Turns about the local axes by Euler degrees.
  void Rotate(const glm::vec3& degrees);
  // Turns +z toward a world point.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

  // Hierarchy shortcuts (see SceneObject).
  Transform* parent() const;
  // keepWorld: the object stays where it is in the world; otherwise its local values carry over.
  void SetParent(Transform* parent, bool keepWorld = true);
  int childCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by name; "a/b" walks a path of children. Includes inactive children. Null if none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root() const;

 protected:
  // Values to carry over when the object swaps its transform for a derived kind.
  virtual void CopyFrom(const Transform& other);
  friend class SceneObject;

 private:
  SceneObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
