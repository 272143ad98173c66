#pragma once
// ScrollRect: a scroll view. The player drags its content panel inside the viewport; on release the
// content keeps its velocity and slows down by decelerationRate (the fraction of speed left after one
// second), and past either end it springs back (Elastic, over about `elasticity` seconds), stops
// (Clamped) or goes on (Unrestricted). A press stops the momentum. Motion runs in LateUpdate on
// unscaled time, so per-frame code that moves the content in Update is followed, not fought. A view
// that scrolls one way only leaves drags that start along the other axis to a scroll view around it.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IDragDirectionFilter {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;   // the panel that moves
  Ref<RectTransform> viewport;  // the visible window; the own rectangle when empty
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;        // seconds, roughly, to spring back inside
  bool inertia = true;
  float decelerationRate = 0.135f;  // speed kept after one second of coasting
  UIEvent<glm::vec2> onValueChanged;  // the normalized position, whenever the content moved

  // Content units (the viewport's layout units) per second.
  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 value) { velocity_ = value; }
  void StopMovement() { velocity_ = {0.0f, 0.0f}; }
  bool isDragging() const { return dragging_; }

  // 0 at the left/bottom end, 1 at the right/top end; 0 when the content fits the viewport.
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  // A view that scrolls one way only takes the drags that start mostly along its axis (ties included).
  bool TakesDragDirection(glm::vec2 direction) const override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  // The viewport, or the own rectangle when none is set.
  RectTransform* View() const;

 private:
  // Content bounds and view bounds in the viewport's local space; content grown to the view's size when
  // smaller, around its pivot, so a short list rests at its pivot's end.
  void Bounds(Rect& contentBounds, Rect& viewBounds) const;
  // How far the content must move to sit inside the view after moving by delta.
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 position);
  bool LocalCursor(glm::vec2 screen, glm::vec2& local) const;

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  bool hasPrevious_ = false;
};

}  // namespace engine
