#pragma once
// UICalibration: finds the player's audio offset. A click track plays at 120 beats a minute; the player
// taps along (mouse, touch or Space) and after 16 taps the screen shows how late the taps land, the
// median of the last 12, and how much they stray. Save makes it the audio offset setting; Cancel, Escape
// or leaving the screen otherwise keeps the setting as it was. Tapping on after a round starts a new one.
// Taps are timed by the moment the press happened, not by the frame that saw it, and set against the
// moments the track's clock gives its clicks.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/ui/VelBaseUI.h"
#include "ui/setting/TapCalibration.h"

namespace engine {
class AudioSource;
}

namespace Ryzo::Scripts::UI::Setting {

class UICalibration : public Vel_Package::VelBaseUI {
 public:
  static constexpr double kBeatSeconds = 0.5;  // 120 beats a minute

  engine::Ref<engine::Text> promptText;   // what to do and how many taps are left
  engine::Ref<engine::Text> resultText;   // the measured offset once a round is complete
  engine::Ref<engine::SceneObject> tapPad;  // a press here is a tap
  engine::Ref<engine::Button> saveButton;   // interactable once a round is complete
  engine::Ref<engine::Button> cancelButton;

  UICalibration();
  ~UICalibration() override;

  // The next click of the track will reach the player at that moment (real-clock seconds,
  // Time::realtimeSinceStartupAsDouble); sent a beat ahead, as each click is heard.
  static engine::UIEvent<double>& Clicked();
  // A round is complete: the offset and the spread, milliseconds.
  static engine::UIEvent<int, int>& Measured();

  void Initialize() override;
  void Show() override;
  void Hide() override;

  // A tap that happened at that real-clock moment.
  void OnTap(double pressTime);
  void OnSaveButtonClick();
  void OnCancelButtonClick();
  const TapCalibration& Calibration() const { return _calibration; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void ShowProgress();
  void StopClicks();

  std::unique_ptr<engine::AudioSource> _clicks;
  TapCalibration _calibration;
  double _lastPosition = -1;    // the track's position at the last frame, seconds; -1 before a click
  bool _announced = false;       // Measured was sent for this round
  bool _previewWasPlaying = false;
};

}  // namespace Ryzo::Scripts::UI::Setting
