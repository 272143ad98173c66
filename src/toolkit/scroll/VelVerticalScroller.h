#pragma once
// VelVerticalScroller: turns a vertical scroll view into a centring list. It lays the content's children
// out at fixed steps, scales each down with its distance from the centre marker, keeps the visuals (an
// element's first child) of the rows around the focused one switched on, and once the finger is off the
// screen pulls the focused element onto the centre. SnapSlowly glides to an element while the UI
// ignores input; input comes back when the glide completes or dies in any other way.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/scroll/VelScrollGlide.h"

namespace engine {
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace engine

namespace Vel_Package {

class VelVerticalScroller : public engine::Component {
 public:
  class IntEvent : public engine::UIEvent<int> {};

  // Rate of the centring pull per unit of timeMultiplier, per second: at the default multiplier and 60
  // frames a second the pull closes 5/6 of the remaining distance each frame.
  static constexpr float kPullRatePerMultiplier = 10.7505f;  // 6 ln 6
  static constexpr float kGlideSeconds = 0.5f;

  engine::Ref<engine::ScrollRect> scrollRect;      // its content panel holds the elements as direct children
  engine::Ref<engine::RectTransform> center;       // the focus line; only its world y is read
  engine::Ref<engine::RectTransform> elementSize;  // template: every element gets its size
  float spaceElement = 0.0f;                       // gap between two elements, content units
  glm::vec2 elementShrinkage{0.001f, 0.001f};      // scale fall-off per world unit of distance
  glm::vec2 minScale{0.85f, 0.85f};
  int startingIndex = -1;        // element to jump to when laid out; negative = none
  int numberOfElementShow = 4;   // elements below the focused one that keep their visuals on
  float timeMultiplier = 10.0f;  // speed of the centring pull
  bool stopMomentumOnEnd = true;
  bool initializeOnStart = false;
  bool usingOnFocusChangedEvent = false;
  IntEvent OnFocusChanged;  // the new focused index

  const std::vector<engine::Ref<engine::SceneObject>>& Elements() const { return _elements; }
  int FocusedElementIndex() const { return _focusedElementIndex; }
  engine::RectTransform* ScrollingPanel() const;
  bool IsSnapping() const { return _snapping; }

  // UpdateChildren(startingIndex), then marks the scroller initialised.
  void Initialize();
  // Collects the content's children and lays them out; jumps to the element (clamped to the last) when
  // the index is not negative.
  void UpdateChildren(int startingElementIndex);
  // Moves the content at once so that the element sits in focus position.
  void SnapToElement(int element);
  // Glides there in kGlideSeconds; the UI takes no input until the glide ends.
  void SnapSlowly(int element);

 protected:
  void Start() override;
  void Update() override;

 private:
  // Content y at which the element sits in focus position.
  float FocusPosition(int element) const;
  // The focused element's distance from the centre in content units: what the content's y must change by.
  float ContentOffsetToCenter(int element) const;
  void ShowVisuals();
  void PullToCenter();
  void StopMomentumPastEnds();

  std::vector<engine::Ref<engine::SceneObject>> _elements;
  int _focusedElementIndex = -1;
  std::vector<float> _distReposition;  // per element, world y of the centre minus world y of the element
  std::vector<float> _distance;        // its absolute value
  bool _isInitialize = false;
  bool _snapping = false;
  VelScrollGlide _snapToElement;
};

}  // namespace Vel_Package
