/*
 * Walks a canvas tree depth first and hands each enabled graphic to visit, together with the
 * alpha, raycast switch, clip and world matrix that hold for it. WalkCanvas collects what the root
 * inherits from its ancestors; Walk then passes the state down by value, so a change made in one
 * branch does not reach its siblings.
 */
#include "engine/ui/detail/CanvasWalk.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

namespace engine::detail {
namespace {

using Visit = std::function<void(Graphic&, const CanvasWalkState&, bool)>;

// The object's world matrix from its parent's (null at a scene root), multiplied in the same order as
// Transform::localToWorldMatrix, so both give the same bits.
glm::mat4 ToWorld(const Transform& transform, const glm::mat4* parentToWorld) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.localPosition()) *
                          glm::mat4_cast(transform.localRotation()) *
                          glm::scale(glm::mat4(1.0f), transform.localScale());
  return parentToWorld ? *parentToWorld * local : local;
}

// RectTransform::WorldRect, from the matrix at hand.
Rect WorldBounds(const RectTransform& rect, const glm::mat4& toWorld) {
  // Only positions matter here, hence the empty texture region. A turned rectangle yields the
  // upright box around its corners: 10 by 10 at 45 degrees gives about 14.1 by 14.1.
  UIPolygon corners = RectPolygon(rect.rect(), {});
  for (int i = 0; i < corners.count; ++i)
    corners.vertices[static_cast<std::size_t>(i)].position =
        glm::vec2(toWorld * glm::vec4(corners[i].position, 0.0f, 1.0f));
  return PolygonBounds(corners);
}

void Walk(SceneObject& object, CanvasWalkState state, const glm::mat4* parentToWorld, const Visit& visit) {
  // Returning here drops the whole branch, children included.
  if (!object.activeInHierarchy()) return;
  state.toWorld = ToWorld(object.transform(), parentToWorld);
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    // Nested alphas of 0.5 and 0.5 give 0.25, while a group that ignores its parents starts afresh
    // with its own values. The clip is inherited in both cases.
    if (group->ignoreParentGroups) {
      state.alpha = group->alpha;
      state.blocksRaycasts = group->blocksRaycasts;
    } else {
      state.alpha *= group->alpha;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  const auto* mask = object.GetComponent<Mask>();
  const bool masking = mask && mask->enabled();
  for (int i = 0; i < object.componentCount(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
    if (!graphic || !graphic->IsAlive() || !graphic->isActiveAndEnabled()) continue;
    // The mask's own graphic is visited before the mask's area joins the clip, so only masks
    // further up cut it. A hidden one is still reported, with drawn false.
    visit(*graphic, state, !masking || mask->showMaskGraphic);
  }
  if (masking) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&object.transform())) {
      const Rect area = WorldBounds(*rect, state.toWorld);
      // Nested masks narrow the clip to their overlap. The first one must replace it, as the
      // default clip is an empty rectangle.
      state.clip = state.clipped ? state.clip.Intersect(area) : area;
      state.clipped = true;
    }
  }
  for (int i = 0; i < object.childCount(); ++i) Walk(object.GetChild(i), state, &state.toWorld, visit);
}

}  // namespace

void WalkCanvas(SceneObject& root, const Visit& visit) {
  CanvasWalkState state;
  // Groups above the walk's root count too (a canvas nested under a faded panel).
  for (SceneObject* up = root.parent(); up; up = up->parent()) {
    if (auto* group = up->GetComponent<CanvasGroup>(); group && group->enabled()) {
      state.alpha *= group->alpha;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      // Checked after the group has been counted: it ignores only the groups above it.
      if (group->ignoreParentGroups) break;
    }
  }
  const SceneObject* up = root.parent();
  // The ancestors' matrix is computed once here; below the root, each object multiplies its local
  // matrix onto its parent's.
  const glm::mat4 parentToWorld = up ? up->transform().localToWorldMatrix() : glm::mat4(1.0f);
  Walk(root, state, up ? &parentToWorld : nullptr, visit);
}

}  // namespace engine::detail
