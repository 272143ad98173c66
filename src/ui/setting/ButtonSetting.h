#pragma once
// ButtonSetting: one on/off switch of the settings screen: a track that fills and a knob that slides.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "toolkit/tween/VelTweenPosition.h"

namespace Ryzo::Scripts::UI::Setting {

class ButtonSetting : public engine::Component {
 public:
  static constexpr float kFillSeconds = 0.1f;

  engine::Ref<engine::Button> thisButton;
  engine::Ref<engine::UIImage> fillerImage;  // 1 = on, 0 = off
  engine::Ref<engine::RectTransform> dot;
  engine::Ref<Vel_Package::VelTweenPosition> tweenDotPosition;  // from: the knob's off place, to: on

  // Shows the state at once.
  void Initialize(bool active);
  void AddListenerToButton(std::function<void()> action);
  // Animates to the new state.
  void OnButtonClick(bool active);

 private:
  engine::tween::Tween _fill;
};

}  // namespace Ryzo::Scripts::UI::Setting
