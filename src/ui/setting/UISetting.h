#pragma once
// UISetting: the settings overlay: sound effects, music and vibration switches, the audio offset with
// the way to its calibration screen, the privacy choices of the consent form, and back.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "toolkit/ui/VelBaseUI.h"
#include "ui/setting/ButtonSetting.h"

namespace Ryzo::Scripts::UI::Setting {

class UISetting : public Vel_Package::VelBaseUI {
 public:
  engine::Ref<ButtonSetting> soundButton;
  engine::Ref<ButtonSetting> musicButton;
  engine::Ref<ButtonSetting> vibrationButton;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> privacyButton;  // the consent form's choices again
  engine::Ref<engine::Text> audioOffsetText;  // the audio offset setting, "+30 ms"
  engine::Ref<engine::Button> calibrateButton;  // opens UICalibration

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void OnSoundButtonClick();
  void OnMusicButtonClick();
  void OnVibrationButtonClick();
  void OnBackButtonClick();
  void OnCornfirmAds();
  void OnCalibrateButtonClick();
  void LoadAndShowCmpFlow();
};

}  // namespace Ryzo::Scripts::UI::Setting
