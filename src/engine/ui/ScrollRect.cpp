/*
 * Moves a content panel in answer to pointer drags, then lets it coast or pulls it back inside the
 * view in LateUpdate. Both paths ask CalculateOffset how far the content lies outside the view and
 * write through SetContentPosition, which guards locked axes and raises the change event.
 * OnBeginDrag must have stored the start points before OnDrag can work. While a drag lasts,
 * LateUpdate measures the speed that carries the content on after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Dragging past an end moves the content less and less: at most one view size however far the finger goes.
float RubberBand(float overStretch, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  // With a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35. The fraction
  // stays below 1, which is what bounds the result.
  const float stretched = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
  return overStretch < 0.0f ? -stretched : stretched;
}

// A critically damped spring toward target; smoothTime is roughly the time to get there.
float Spring(float current, float target, float& speed, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    speed = 0.0f;
  }
  return result;
}

}  // namespace

void ScrollRect::Awake() { RequireRectTransform(*this); }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0.0f, 0.0f};
}

// Null when no viewport is set and the own transform is not a rectangle, so callers test the
// result.
RectTransform* ScrollRect::View() const {
  if (RectTransform* view = viewport.Get()) return view;
  return dynamic_cast<RectTransform*>(&transform());
}

// The content's world corners are brought into the view's space, so scale or rotation between the
// two is accounted for.
void ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  const RectTransform* view = View();
  const RectTransform* panel = content.Get();
  viewBounds = view ? view->rect() : Rect{};
  if (!view || !panel) {
    contentBounds = viewBounds;
    return;
  }
  glm::vec3 corners[4];
  panel->GetWorldCorners(corners);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : corners) {
    const glm::vec2 local(view->InverseTransformPoint(corner));
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  // Content 300 high in a view 500 high has an excess of 200. With pivot y = 1 the lower edge
  // drops by 200 and the upper one stays, so the content rests at the top.
  const glm::vec2 excess = glm::max(viewBounds.size() - (hi - lo), glm::vec2(0.0f));
  const glm::vec2 pivot = panel->pivot();
  lo -= excess * pivot;
  hi += excess * (glm::vec2(1.0f) - pivot);
  contentBounds = Rect::MinMax(lo, hi);
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType == MovementType::Unrestricted) return offset;
  Rect contentBounds, viewBounds;
  Bounds(contentBounds, viewBounds);
  const glm::vec2 lo = contentBounds.min() + delta;
  const glm::vec2 hi = contentBounds.max() + delta;
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    // Bounds never returns content smaller than the view, so at most one of the two ends can have
    // a gap. Example: view 0 to 500, content -100 to 700, delta 150: the low edge lands at 50 and
    // the offset is -50.
    if (lo[axis] > viewBounds.min()[axis]) offset[axis] = viewBounds.min()[axis] - lo[axis];
    else if (hi[axis] < viewBounds.max()[axis]) offset[axis] = viewBounds.max()[axis] - hi[axis];
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* panel = content.Get();
  if (!panel) return;
  const glm::vec2 now = panel->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  // An unchanged position raises no event, so listeners hear of real moves only. The event comes
  // after the move because normalizedPosition reads the panel.
  if (position == now) return;
  panel->SetAnchoredPosition(position);
  onValueChanged.Invoke(normalizedPosition());
}

// Measured in the view's space, which stays put while the content moves under the finger.
bool ScrollRect::LocalCursor(glm::vec2 screen, glm::vec2& local) const {
  const RectTransform* view = View();
  if (!view) return false;
  local = glm::vec2(view->InverseTransformPoint({screen, 0.0f}));
  return true;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  velocity_ = {0.0f, 0.0f};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  // LocalCursor stands last because it writes pointerStart_; a refused button or missing content
  // leaves the old value alone.
  if (data.button != PointerButton::Left || !content || !LocalCursor(data.position, pointerStart_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
  // Speed is measured from positions within this drag only: the content may have been moved by code since.
  hasPrevious_ = false;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  glm::vec2 cursor;
  if (!dragging_ || data.button != PointerButton::Left || !content || !LocalCursor(data.position, cursor)) return;
  // Worked out from the start of the drag, not from the last event, so the rubber band's
  // resistance does not add up from one event to the next.
  glm::vec2 position = contentStart_ + (cursor - pointerStart_);
  const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
  // This puts the content exactly at the end it passed; Elastic then gives part of the overshoot
  // back. Dragged 100 past the low end of a 500 view, offset is -100, RubberBand returns about
  // -49.5, and the content sticks out by 49.5.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect contentBounds, viewBounds;
    Bounds(contentBounds, viewBounds);
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0.0f) position[axis] -= RubberBand(offset[axis], viewBounds.size()[axis]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  // velocity_ is left as measured, for LateUpdate to coast on.
  dragging_ = false;
}

bool ScrollRect::TakesDragDirection(glm::vec2 direction) const {
  const float across = std::abs(direction.x);
  const float along = std::abs(direction.y);
  if (horizontal && vertical) return true;
  if (horizontal) return across >= along;
  // With both axes switched off no drag is taken.
  return vertical && along >= across;
}

void ScrollRect::LateUpdate() {
  RectTransform* panel = content.Get();
  if (!panel) return;
  const float dt = Time::unscaledDeltaTime();
  const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
  if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = panel->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // An axis outside its range springs back even with inertia off, while the other axis may
      // still coast.
      if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        position[axis] = Spring(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        // Speeds below one unit per second count as rest; otherwise the decay would go on in ever
        // smaller steps.
        velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, two steps
        // of half a second each keep about 0.367, together 0.135.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    // The panel has not moved yet, so the delta is this frame's proposed step, and the correction
    // lands it on the edge.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - panel->anchoredPosition());
    SetContentPosition(position);
  }
  const glm::vec2 now = panel->anchoredPosition();
  if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
    const glm::vec2 measured = (now - previousPosition_) / dt;
    // Blends toward the measured speed to even out jittery frames. At dt = 0.02 a fifth of the
    // difference is taken; from 0.1 seconds up the measured value replaces the old one.
    velocity_ += (measured - velocity_) * std::min(dt * 10.0f, 1.0f);
  }
  if (!horizontal) velocity_.x = 0.0f;
  if (!vertical) velocity_.y = 0.0f;
  // Recorded after this frame's move, also outside drags; OnBeginDrag clears hasPrevious_ so that
  // such a position is not used for speed.
  previousPosition_ = now;
  hasPrevious_ = true;
}

glm::vec2 ScrollRect::normalizedPosition() const {
  Rect contentBounds, viewBounds;
  Bounds(contentBounds, viewBounds);
  glm::vec2 out(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float range = contentBounds.size()[axis] - viewBounds.size()[axis];
    // Content from -300 to 700 in a view from 0 to 500 has a range of 500 and reads 300 / 500 =
    // 0.6. The test also keeps content that just fits from dividing by zero.
    if (range > 0.0f) out[axis] = (viewBounds.min()[axis] - contentBounds.min()[axis]) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  RectTransform* panel = content.Get();
  if (!panel) return;
  Rect contentBounds, viewBounds;
  Bounds(contentBounds, viewBounds);
  glm::vec2 position = panel->anchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float range = contentBounds.size()[axis] - viewBounds.size()[axis];
    if (range <= 0.0f) continue;
    // The inverse of normalizedPosition: for the content at -300 to 700 above, a value of 1 wants
    // the low edge at -500 and shifts the panel by -200. Values outside 0 to 1 are not clamped
    // here, and an axis without range keeps its position.
    const float wantedMin = viewBounds.min()[axis] - value[axis] * range;
    position[axis] += wantedMin - contentBounds.min()[axis];
  }
  SetContentPosition(position);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition({normalizedPosition().x, value});
}

}  // namespace engine
