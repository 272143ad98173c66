/*
 * Picks a tint from the widget's state in each Update and moves the target graphic's tint toward
 * it. Pointer events just set or clear the pressed flag, while hover and permission are looked up
 * afresh whenever asked. Enabling applies the tint at once; disabling puts it back to white.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Walks from the object to the root. A refusing group wins over its own ignoreParentGroups, which
// otherwise ends the walk before groups higher up can refuse; disabled groups are skipped.
bool GroupsAllowInteraction(const SceneObject& object) {
  for (const SceneObject* node = &object; node; node = node->parent()) {
    for (CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

UIEvent<>& Selectable::Clicked() {
  static UIEvent<> clicked;
  return clicked;
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

// Walking up from the hovered object makes a child's graphic count for the widget.
bool Selectable::IsHovered() const {
  const EventSystem* events = EventSystem::current();
  for (const SceneObject* node = events ? events->hovered() : nullptr; node; node = node->parent())
    if (node == &gameObject()) return true;
  return false;
}

void Selectable::OnPointerDown(const PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  if (data.button != PointerButton::Left) return;
  pressed_ = false;
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
  // A press cut short by disabling must not show as pressed once the widget is enabled again.
  pressed_ = false;
  if (Graphic* graphic = targetGraphic.Get(); graphic && transition == Transition::ColorTint)
    graphic->tint = Color::White();
}

void Selectable::Update() { ApplyTint(false); }

Color Selectable::TargetTint() const {
  // The order sets precedence: a press is recorded even while the widget may not react, so
  // disabled has to be tested first.
  const Color state = !IsInteractable() ? colors.disabledColor
                      : pressed_        ? colors.pressedColor
                      : IsHovered()     ? colors.highlightedColor
                                        : colors.normalColor;
  return state * colors.colorMultiplier;
}

void Selectable::ApplyTint(bool instant) {
  Graphic* graphic = targetGraphic.Get();
  if (!graphic || transition != Transition::ColorTint) return;
  const Color target = TargetTint();
  if (instant || colors.fadeDuration <= 0.0f) {
    graphic->tint = target;
    return;
  }
  // Moves at a steady rate, so any state change takes fadeDuration to complete.
  const float step = Time::unscaledDeltaTime() / colors.fadeDuration;
  // The clamp lands on the target without passing it. With a step of 0.2, a channel going from 1.0
  // to 0.72 reads 0.8 after one frame and 0.72 after the next.
  auto toward = [step](float from, float to) { return from + std::clamp(to - from, -step, step); };
  const Color now = graphic->tint;
  graphic->tint = {toward(now.r, target.r), toward(now.g, target.g), toward(now.b, target.b), toward(now.a, target.a)};
}

}  // namespace engine
