#pragma once
// Toggle: an on/off switch. A click flips it (while interactable); onValueChanged reports every change
// with the new value; graphic (the check mark) is shown only while on. In a ToggleGroup at most one
// toggle is on, and unless the group allows it the one that is on cannot be switched off by a click.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // shown while on
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Changes the value and tells the listeners (and the group) when it differs.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // toggle turned on: every other one goes off.
  void NotifyToggleOn(Toggle& toggle);

  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
