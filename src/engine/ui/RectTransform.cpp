/*
 * Places a rectangle relative to its parent's through anchors, pivot and size delta. The local
 * position is what gets stored; the anchored position and the rectangle are derived on each read.
 * The layout setters therefore go through KeepAnchoredPositions, which records the anchored
 * positions a change would disturb and writes them back afterwards. A parent without a
 * RectTransform counts as a zero-sized rectangle at the origin.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The rectangles whose place follows object's rectangle: its children, and below a child only while the
// child stretches with its parent (a child anchored at one point keeps its size, so its own children stay
// put). A long list's rows are skipped this way when the list resizes.
void CollectAnchored(const SceneObject& object, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
  for (int i = 0; i < object.childCount(); ++i) {
    SceneObject& child = object.GetChild(i);
    auto* rect = dynamic_cast<RectTransform*>(&child.transform());
    if (!rect) continue;
    out.emplace_back(rect, rect->anchoredPosition());
    if (rect->anchorMin() != rect->anchorMax()) CollectAnchored(child, out);
  }
}

}  // namespace

// Positions must be read before change() runs, since afterwards they already come out against the
// new layout. Example: a child anchored to the right edge of a centred 400-wide parent at -20 has
// local x 200 - 20 = 180. When the parent grows to 600 the child is rewritten to 280; left at 180,
// it would read as -120.
template <class F>
void RectTransform::KeepAnchoredPositions(F change) {
  const glm::vec2 own = anchoredPosition();
  std::vector<std::pair<RectTransform*, glm::vec2>> below;
  CollectAnchored(gameObject(), below);
  change();
  SetAnchoredPosition(own);
  // Rectangles are derived on every read, so each child sees its parent's new size here.
  for (auto& [rect, anchored] : below) rect->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
  if (value != anchorMin_) KeepAnchoredPositions([&] { anchorMin_ = value; });
}
void RectTransform::SetAnchorMax(glm::vec2 value) {
  if (value != anchorMax_) KeepAnchoredPositions([&] { anchorMax_ = value; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  if (min != anchorMin_ || max != anchorMax_) KeepAnchoredPositions([&] {
      anchorMin_ = min;
      anchorMax_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 value) {
  if (value != pivot_) KeepAnchoredPositions([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
  if (value != sizeDelta_) KeepAnchoredPositions([&] { sizeDelta_ = value; });
}

Rect RectTransform::ParentRect() const {
  const auto* up = dynamic_cast<const RectTransform*>(parent());
  return up ? up->rect() : Rect{};
}

// The point anchored positions count from, in the parent's local space. Between split anchors the
// pivot picks the spot: in a centred 400-wide parent, anchors 0 to 1 give x 0 for pivot 0.5 and
// -200 for pivot 0.
glm::vec2 RectTransform::AnchorReference() const {
  const Rect parentRect = ParentRect();
  const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return parentRect.min() + parentRect.size() * anchor;
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  const glm::vec2 local = AnchorReference() + value;
  SetLocalPosition({local, localPosition().z});
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
  // The upper-right corner stays where it is.
  const glm::vec2 upper = offsetMax();
  // With the upper corner at 50, a new lower one at -30 and pivot 0.5, the size is 80 and the
  // position 10, so the upper edge stays at 10 + 40 = 50.
  const glm::vec2 size = upper - value;
  SetSizeDelta(size);
  SetAnchoredPosition(value + size * pivot_);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  const glm::vec2 lower = offsetMin();
  const glm::vec2 size = value - lower;
  SetSizeDelta(size);
  SetAnchoredPosition(lower + size * pivot_);
}

Rect RectTransform::rect() const {
  // The size delta adds to the span between the anchors: stretched across a 400-wide parent, -40
  // gives 360. The origin is the pivot, so pivot 0.5 puts x at -180.
  const glm::vec2 size = ParentRect().size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::Horizontal ? 0 : 1;
  glm::vec2 delta = sizeDelta_;
  // Solves the formula in rect() for the size delta: 300 wanted across a stretched 400 gives -100.
  // The other axis keeps its delta.
  delta[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetSize(glm::vec2 size) {
  SetSizeDelta(size - ParentRect().size() * (anchorMax_ - anchorMin_));
}

void RectTransform::Stretch() {
  SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  SetSizeDelta({0.0f, 0.0f});
  SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
  const Rect r = rect();
  const glm::mat4 toWorld = localToWorldMatrix();
  // Clockwise from the bottom left, before any rotation or mirroring.
  const glm::vec2 local[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(toWorld * glm::vec4(local[i], 0.0f, 1.0f));
}

Rect RectTransform::WorldRect() const {
  glm::vec3 corners[4];
  GetWorldCorners(corners);
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return Rect::MinMax(lo, hi);
}

// Tested in local space, so a rotated rectangle is hit by its true shape and not by the wider
// bounds of WorldRect.
bool RectTransform::ContainsWorldPoint(glm::vec2 point) const {
  const glm::vec3 local = InverseTransformPoint({point, 0.0f});
  return rect().Contains(glm::vec2(local));
}

void RectTransform::CopyFrom(const Transform& other) {
  Transform::CopyFrom(other);
  if (const auto* rectOther = dynamic_cast<const RectTransform*>(&other)) {
    // Written straight to the fields: the setters would also rewrite the local positions of this
    // object and its children.
    anchorMin_ = rectOther->anchorMin_;
    anchorMax_ = rectOther->anchorMax_;
    pivot_ = rectOther->pivot_;
    sizeDelta_ = rectOther->sizeDelta_;
  }
}

RectTransform& CreateUIObject(std::string name, Transform* parent) {
  SceneObject& object = SceneObject::Create(std::move(name), parent);
  RectTransform& rect = object.ReplaceTransform<RectTransform>();
  // A fresh element sits on its anchors, whatever the parent's pivot.
  rect.SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

}  // namespace engine
