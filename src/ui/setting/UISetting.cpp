/*
 * Connects the settings buttons to AudioManager's switches and to the screens behind them.
 * Initialize gives the three switches their current values and then attaches the handlers. Each
 * switch handler flips its value in AudioManager and passes the value read back to its button.
 * Show refreshes the offset text before the template appears, and going back or on to the
 * calibration runs through VelBaseUIController.
 */
#include "ui/setting/UISetting.h"

#include "audio/AudioManager.h"
#include "audio/AudioOffset.h"
#include "engine/core/SceneObject.h"
#include "services/ConsentPlatform.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/setting/UICalibration.h"

namespace Ryzo::Scripts::UI::Setting {

namespace {
using Audio::AudioManager;
}  // namespace

void UISetting::Initialize() {
  // Every widget is optional: one that is not assigned is skipped here and in the handlers, and
  // the rest still work.
  if (soundButton) soundButton->Initialize(AudioManager::UxSoundValue());
  if (musicButton) musicButton->Initialize(AudioManager::BgSoundValue());
  if (vibrationButton) vibrationButton->Initialize(AudioManager::VibrationValue());
  if (soundButton) soundButton->AddListenerToButton([this] { OnSoundButtonClick(); });
  if (musicButton) musicButton->AddListenerToButton([this] { OnMusicButtonClick(); });
  if (vibrationButton) vibrationButton->AddListenerToButton([this] { OnVibrationButtonClick(); });
  if (backButton) backButton->onClick.AddListener(*this, [this] { OnBackButtonClick(); });
  if (privacyButton) privacyButton->onClick.AddListener(*this, [this] { OnCornfirmAds(); });
  if (calibrateButton) calibrateButton->onClick.AddListener(*this, [this] { OnCalibrateButtonClick(); });
}

void UISetting::Show() {
  // Shown again when the calibration closes, which may have changed it.
  if (audioOffsetText) audioOffsetText->SetText(Audio::AudioOffset::Text(Audio::AudioOffset::Milliseconds()));
  CheckShowTemplate();
  ShowTemplate();
}

void UISetting::Hide() {
  CheckHideTemplate();
  HideTemplate();
}

void UISetting::OnSoundButtonClick() {
  if (!CanClick()) return;
  // The setting changes even when no button is assigned; the button is then given the value read
  // back from AudioManager, so it shows what is really set and keeps no state of its own here.
  AudioManager::SetUxSoundValue(!AudioManager::UxSoundValue());
  if (soundButton) soundButton->OnButtonClick(AudioManager::UxSoundValue());
}

void UISetting::OnMusicButtonClick() {
  if (!CanClick()) return;
  AudioManager::SetBgSoundValue(!AudioManager::BgSoundValue());
  if (musicButton) musicButton->OnButtonClick(AudioManager::BgSoundValue());
}

void UISetting::OnVibrationButtonClick() {
  if (!CanClick()) return;
  AudioManager::SetVibrationValue(!AudioManager::VibrationValue());
  if (vibrationButton) vibrationButton->OnButtonClick(AudioManager::VibrationValue());
}

void UISetting::OnBackButtonClick() {
  if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, false);
}

void UISetting::OnCornfirmAds() { LoadAndShowCmpFlow(); }

void UISetting::OnCalibrateButtonClick() {
  if (CanClick()) Vel_Package::VelBaseUIController::PushScreen<UICalibration>(true, true);
}

void UISetting::LoadAndShowCmpFlow() {
  // Without a ConsentPlatform object in the scene the button does nothing. The form's error, if
  // there is one, is ignored.
  if (auto* consent = engine::FindObjectOfType<Services::ConsentPlatform>())
    consent->ShowPrivacyOptionsForm([](const std::optional<Services::FormError>&) {});
}

}  // namespace Ryzo::Scripts::UI::Setting
