/*
 * Draws the switch's state in two ways: Initialize() places track and knob at once,
 * OnButtonClick() animates them. The state itself belongs to the caller, who passes it in each
 * time.
 */
#include "ui/setting/ButtonSetting.h"

#include "engine/tween/TweenEngine.h"

namespace Ryzo::Scripts::UI::Setting {

void ButtonSetting::Initialize(bool active) {
  if (fillerImage) fillerImage->fillAmount = active ? 1.0f : 0.0f;
  if (dot && tweenDotPosition) dot->SetAnchoredPosition(active ? tweenDotPosition->to : tweenDotPosition->from);
}

void ButtonSetting::AddListenerToButton(std::function<void()> action) {
  if (thisButton) thisButton->onClick.AddListener(*this, std::move(action));
}

void ButtonSetting::OnButtonClick(bool active) {
  if (fillerImage) {
    // The running fill is stopped so that two tweens do not write the same image. The new one
    // starts from the opposite end: 0 to 1 for on, 1 to 0 for off.
    _fill.Kill();
    const float from = active ? 0.0f : 1.0f;
    fillerImage->fillAmount = from;
    _fill = engine::tween::TweenEngine::Main()
                .FromTo<float>(from, 1.0f - from, kFillSeconds,
                               [image = fillerImage](float value) {
                                 if (image) image->fillAmount = value;
                               })
                .SetEase(engine::tween::Ease::Linear)
                .SetOwner(*this);
  }
  if (!tweenDotPosition) return;
  if (active)
    tweenDotPosition->PlayForward();
  else
    tweenDotPosition->PlayReverse();
}

}  // namespace Ryzo::Scripts::UI::Setting
