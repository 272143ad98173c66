#pragma once
// Selectable: the base of widgets the pointer presses (Button, Toggle). It knows whether it may react
// (its own interactable flag and every canvas group above) and tints its target graphic by state:
// normal, highlighted while the mouse is over it, pressed while a pointer is down on it, disabled while it
// may not react.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.9f, 0.9f, 0.9f, 1.0f};  // the mouse is over it
  Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // seconds of unscaled time from one state colour to the next
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None, ColorTint };

  Ref<Graphic> targetGraphic;  // tinted by state; the graphic on the own object when left empty
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  // Interactable itself, active and enabled, and no canvas group above forbids it.
  bool IsInteractable() const;
  // A pointer went down on it and has not come up.
  bool IsPressed() const { return pressed_; }
  // The mouse is over it (over its own graphic or one of its children's) and nothing covers it there.
  bool IsHovered() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  // Every click any widget took (a button's onClick, a toggle's change), after its own listeners, so that
  // a click sound hangs on it and a switch that turns sound effects on is heard while one that turns them
  // off is not. Refused clicks (not interactable, the last toggle of a strict group) are not told.
  static UIEvent<>& Clicked();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Color TargetTint() const;
  void ApplyTint(bool instant);

  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
