/*
 * Keeps a toggle's value, its mark and its group in step. Value changes go through Set, which
 * ignores a value already held and tells the group when the toggle turns on. The group then
 * switches the others off through the same path, and the chain ends there because turning off does
 * not notify the group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (value == isOn_) return;
  isOn_ = value;
  // Value and mark are settled before others are told. If B turns on while A is on, A's listeners
  // hear false before B's hear true. Without notify B stays silent, but A's listeners are still
  // told.
  ShowGraphic();
  if (isOn_)
    if (ToggleGroup* owner = group_.Get()) owner->NotifyToggleOn(*this);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* mark = graphic.Get()) mark->fadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group) {
    group->Register(*this);
    // A toggle that joins while on switches the group's other toggles off.
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::OnPointerClick(const PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  // The last one on in a strict group stays on.
  if (isOn_)
    if (ToggleGroup* owner = group_.Get(); owner && !owner->allowSwitchOff) return;
  SetIsOn(!isOn_);
  // Comes after SetIsOn, so the toggle's own listeners have already run.
  Clicked().Invoke();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::Update() {
  Selectable::Update();
  // Builders assign the mark after the toggle exists; keep it in step with the value.
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* owner = group_.Get()) owner->Unregister(*this);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& toggle : toggles_)
    if (toggle && toggle->isOn()) on.push_back(toggle.Get());
  return on;
}

// Works on a strict group too, since allowSwitchOff is checked in OnPointerClick alone.
void ToggleGroup::SetAllTogglesOff() {
  // Iterates over a copy, because listeners run by SetIsOn may register or unregister toggles and
  // so invalidate iterators into toggles_.
  const std::vector<Ref<Toggle>> all = toggles_;
  for (const Ref<Toggle>& toggle : all)
    if (toggle) toggle->SetIsOn(false);
}

void ToggleGroup::Register(Toggle& toggle) {
  // Registering twice keeps a single entry.
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, Ref<Toggle>(toggle)); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  const std::vector<Ref<Toggle>> all = toggles_;
  for (const Ref<Toggle>& other : all)
    if (other && other.Get() != &toggle) other->SetIsOn(false);
}

}  // namespace engine
