/*
 * Plays a looped one-beat clip and measures how far the player's taps fall from its clicks. Show
 * starts the track with a fresh calibration. Update then watches the playback position, turns each
 * restart of the clip into a click moment for _calibration and announces it through Clicked, while
 * OnTap feeds presses from the tap pad or Space into the same object. Both refresh the texts
 * through ShowProgress. _clicks doubles as the running flag: Update's timing and OnTap do nothing
 * while it is empty, and Hide and OnDisable both empty it.
 */
#include "ui/setting/UICalibration.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioOffset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventTrigger.h"
#include "toolkit/VelExtensions.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI::Setting {

namespace {

using Audio::AudioManager;

// One beat of the track: a short bright tick at its start, then silence; looped, it clicks every beat.
std::shared_ptr<const engine::AudioClip> ClickBeat() {
  // Built on the first call and shared by every later Show.
  static const std::shared_ptr<const engine::AudioClip> clip = [] {
    constexpr int kFrequency = 44100;
    constexpr double kTickSeconds = 0.03;
    // The buffer is exactly one beat long, 44100 * 0.5 = 22050 samples, so looping alone keeps the
    // tempo and no timer is needed.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(kFrequency * UICalibration::kBeatSeconds), 0);
    for (int i = 0; i < static_cast<int>(kFrequency * kTickSeconds); ++i) {
      const double t = static_cast<double>(i) / kFrequency;
      const double tone = 0.7 * std::sin(2 * std::numbers::pi * 1760 * t) + 0.3 * std::sin(2 * std::numbers::pi * 880 * t);
      // The two sines add up to at most 1.0, so a sample stays within 26000 and fits 16 bits.
      // After 0.03 s the decay is down to exp(-5), under 1 %, so the cut to silence makes no click
      // of its own.
      samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(26000 * tone * std::exp(-t / 0.006));
    }
    return engine::AudioClip::FromSamples("calibration click", kFrequency, 1, std::move(samples));
  }();
  return clip;
}

std::string Describe(const TapCalibration::Result& result) {
  const int offset = result.offsetMilliseconds;
  const std::string lateness = offset == 0  ? "Your taps land right on the clicks"
                               : offset > 0 ? "Your taps land " + std::to_string(offset) + " ms late"
                                            : "Your taps land " + std::to_string(-offset) + " ms early";
  return lateness + ",\ngive or take " + std::to_string(result.spreadMilliseconds) + " ms.\nSave sets the offset to " +
         Audio::AudioOffset::Text(offset) + ".";
}

}  // namespace

// Defined here because the header only forward-declares AudioSource, and the unique_ptr needs the
// full type to delete it.
UICalibration::UICalibration() = default;
UICalibration::~UICalibration() = default;

engine::UIEvent<double>& UICalibration::Clicked() {
  static engine::UIEvent<double> event;
  return event;
}

engine::UIEvent<int, int>& UICalibration::Measured() {
  static engine::UIEvent<int, int> event;
  return event;
}

void UICalibration::Initialize() {
  if (tapPad) {
    auto& trigger = Vel_Package::VelExtensions::GetOrAddComponent<engine::EventTrigger>(tapPad.Get());
    engine::EventTrigger::Entry entry{.eventID = engine::EventTriggerType::PointerDown};
    engine::Ref<UICalibration> self(this);
    entry.callback.push_back([self](const engine::PointerEventData& data) {
      if (self) self->OnTap(data.pressTime);
    });
    trigger.triggers.push_back(std::move(entry));
  }
  if (saveButton) saveButton->onClick.AddListener(*this, [this] { OnSaveButtonClick(); });
  if (cancelButton) cancelButton->onClick.AddListener(*this, [this] { OnCancelButtonClick(); });
}

void UICalibration::Show() {
  CheckShowTemplate();
  ShowTemplate();
  // The clicks alone: a song under them would blur what the player hears.
  AudioManager* audio = AudioManager::Instance();
  // Must be read before the song is stopped; StopClicks uses it to decide whether to start the
  // song again.
  _previewWasPlaying = audio && audio->IsPlayingBGMSong();
  if (_previewWasPlaying) audio->StopBGMSong(false);
  _calibration = TapCalibration();
  _announced = false;
  _lastPosition = -1;
  _clicks = std::make_unique<engine::AudioSource>();
  _clicks->SetClip(ClickBeat());
  _clicks->SetLoop(true);
  _clicks->Play();
  ShowProgress();
}

void UICalibration::Hide() {
  StopClicks();
  CheckHideTemplate();
  HideTemplate();
}

void UICalibration::StopClicks() {
  // After OnDisable has dropped the source, a later Hide stops here and starts no music.
  if (!_clicks) return;
  _clicks.reset();
  AudioManager* audio = AudioManager::Instance();
  if (_previewWasPlaying && audio && audio->CurrentSongInfo()) audio->PlayBGMSong(audio->CurrentSongInfo(), true);
  _previewWasPlaying = false;
}

void UICalibration::OnDisable() {
  // Switched off without a hide (the menu going away): silence, and nothing started on the way out.
  _clicks.reset();
}

void UICalibration::Update() {
  VelBaseUI::Update();
  if (!_clicks) return;
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  // The position is what the player hears now; it starts over at each click.
  const double position = _clicks->time();
  // Either the first sound after Show (-1, then above 0) or a wrap of the loop, such as 0.49
  // followed by 0.01.
  if ((_lastPosition < 0 && position > 0) || (_lastPosition >= 0 && position < _lastPosition)) {
    // This click is heard now; the next one is a beat on, by the same clock.
    const double heard = now - position;
    // Only the first click needs adding here, as each later one was already added a beat ahead.
    if (_lastPosition < 0) _calibration.OnClick(heard);
    _calibration.OnClick(heard + kBeatSeconds);
    Clicked().Invoke(heard + kBeatSeconds);
    ShowProgress();
    // A round can be completed by a click as well as by a tap, so the result is looked at here;
    // _announced keeps it to one Measured per round.
    if (const auto result = _calibration.GetResult(); result && !_announced) {
      _announced = true;
      Measured().Invoke(result->offsetMilliseconds, result->spreadMilliseconds);
    }
  }
  // Stays at -1 while the source still reports 0, so that the first click is not missed.
  if (position > 0 || _lastPosition >= 0) _lastPosition = position;
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) OnTap(engine::Input::state().KeyPressTime(engine::KeyCode::Space));
}

void UICalibration::OnTap(double pressTime) {
  if (!_clicks) return;
  // The tap that follows a finished round is also the first tap of the next one.
  if (_calibration.IsComplete()) {
    _calibration.Restart();
    _announced = false;
  }
  _calibration.OnTap(pressTime);
  ShowProgress();
}

void UICalibration::ShowProgress() {
  const auto result = _calibration.GetResult();
  if (promptText) {
    const int left = TapCalibration::kTaps - _calibration.TapCount();
    const std::string toGo = left == 0 ? "listening for the last click"
                                       : std::to_string(left) + (left == 1 ? " tap" : " taps") + " to go";
    promptText->SetText(result ? "Done! Tap on to try again" : "Tap along with every click\n" + toGo);
  }
  if (resultText) resultText->SetText(result ? Describe(*result) : "");
  if (saveButton) saveButton->SetInteractable(result.has_value());
}

void UICalibration::OnSaveButtonClick() {
  const auto result = _calibration.GetResult();
  if (!result || !CanClick()) return;
  Audio::AudioOffset::SetMilliseconds(result->offsetMilliseconds);
  Vel_Package::VelBaseUIController::PopScreen(true, true);
}

void UICalibration::OnCancelButtonClick() {
  if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, true);
}

}  // namespace Ryzo::Scripts::UI::Setting
