/*
 * Derives world placement by recursing up the parent chain from the stored local values, and turns
 * world setters back into local values by undoing the parent's part. Points pass through the full
 * matrices, while directions and rotations use only the quaternions, so scale does not touch them.
 * Nothing is cached, so world reads cost a walk up the chain. Hierarchy changes are forwarded to
 * the owning SceneObject.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Transform::SetLocalRotation(const glm::quat& rotation) { localRotation_ = glm::normalize(rotation); }
glm::vec3 Transform::localEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = EulerDegrees(degrees); }

Transform* Transform::parent() const {
  SceneObject* parentObject = owner_->parent();
  return parentObject ? &parentObject->transform() : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
  // Applied right to left: scale, rotate, translate. With scale 2, position (10, 0, 0) and no
  // rotation, the local point (3, 0, 0) lands at (16, 0, 0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  const Transform* up = parent();
  return up ? up->localToWorldMatrix() * local : local;
}

// Needs an invertible matrix, so no scale on the chain may have a 0 component.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
  const Transform* up = parent();
  // Uses the parent's inverse, not this transform's own, because localPosition_ is expressed in
  // the parent's space.
  localPosition_ = up ? up->InverseTransformPoint(position) : position;
}

glm::quat Transform::rotation() const {
  const Transform* up = parent();
  return up ? glm::normalize(up->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
  const Transform* up = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left: under a parent
  // turned 90 degrees about y, a wanted 120 about y stores 30.
  localRotation_ = glm::normalize(up ? glm::inverse(up->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

glm::vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  return up ? up->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

// Multiplying on the right turns about the local axes; on the left it would turn about the
// parent's.
void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * EulerDegrees(degrees)); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  SetRotation(LookRotation(worldTarget - position(), worldUp));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  owner_->SetParentObject(newParent ? &newParent->gameObject() : nullptr, keepWorld);
}

int Transform::childCount() const { return owner_->childCount(); }
Transform& Transform::GetChild(int index) const { return owner_->GetChild(index).transform(); }
int Transform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { owner_->SetSiblingIndex(owner_->SiblingCount() - 1); }

// Takes one path segment per round and follows the first child whose name matches, without going
// back to try a sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
  const SceneObject* node = owner_;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (node->GetChild(i).name() == name) next = &node->GetChild(i);
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves the owner, so it gives null rather than this transform.
  return node == owner_ ? nullptr : &node->transform();
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* node = this; node; node = node->parent())
    if (node == &ancestor) return true;
  return false;
}

Transform& Transform::root() const {
  Transform* node = const_cast<Transform*>(this);
  while (Transform* up = node->parent()) node = up;
  return *node;
}

// Leaves owner_ alone: only the placement carries over.
void Transform::CopyFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
}

}  // namespace engine
