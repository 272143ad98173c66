#pragma once
// EventSystem: the UI input dispatcher. Once per frame it reads the touches (or, with no finger down,
// the mouse buttons) and routes pointer events to the top-most raycast target under each pointer:
// down, up and click to the nearest object up the hierarchy that takes them, drag begin, drag and drag
// end to the nearest that takes drags (a scroll view) once the pointer moved pixelDragThreshold pixels.
// Of nested scroll views, the drag goes to the nearest whose axis matches that first motion (a swipe
// across a vertical list inside a horizontal pager turns the page; the list never moves), and the
// press reaches each of them. A drag taken by another object than the pressed one cancels the press:
// it gets its up, never a click.
//
// Switching the component off stops all routing (screens do this while a list glides): pointers held
// at that moment get their up and drag end without a click, and fingers already down when it comes
// back are ignored until they lift.
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

class EventSystem : public Component {
 public:
  int pixelDragThreshold = 10;  // screen pixels a press must move before it becomes a drag

  // The most recently enabled event system, or null when none is enabled.
  static EventSystem* current();

  // Raycast targets under a screen point, top-most first: enabled graphics with raycastTarget set,
  // inside their rectangle and every mask above, under no group that stops raycasts.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
  static Graphic* RaycastTop(glm::vec2 screenPoint);

  // True when the pointer (the mouse by default) is over a raycast target.
  bool IsPointerOverGameObject(PointerId pointerId = PointerId::Mouse()) const;
  // The object of the top-most raycast target under the mouse, or null (no mouse seen yet, a finger down,
  // routing off). Looked up again when the mouse moves.
  SceneObject* hovered() const { return hovered_.Get(); }
  // Pointers being routed now.
  int activePointerCount() const { return static_cast<int>(pointers_.size()); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool eligibleForClick = false;
  };
  enum class Phase { Down, Move, Up, Cancel };
  bool IsRouting() const;
  // One event of one pointer: press, move, lift (with a click if earned) or cancel.
  void Step(PointerId id, glm::vec2 position, PointerButton button, Phase phase, double pressTime = 0);
  void Press(Pointer& pointer, glm::vec2 position, double pressTime);
  void Move(Pointer& pointer, glm::vec2 position);
  void Release(Pointer& pointer, bool allowClick);
  void ReleaseAll();

  void UpdateHover(glm::vec2 mouse);

  std::map<PointerId, Pointer> pointers_;
  Ref<SceneObject> hovered_;
  glm::vec2 lastMouse_{0.0f};
  bool mouseSeen_ = false;
};

}  // namespace engine
