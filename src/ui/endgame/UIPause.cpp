/*
 * Freezes a playing run behind the pause card and brings it back. PauseRun calls Hold, which saves
 * and stops the clock, the music and the steering, then pushes the card. Resume counts down and
 * pops the card, home unloads the run and pops everything, and Hide calls Release to undo the
 * hold. _holding pairs each Release with one Hold.
 */
#include "ui/endgame/UIPause.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/MultipleTouchBehaviour.h"
#include "gameplay/main/GameplayController.h"
#include "gameplay/main/HopController.h"
#include "manager/GamePref.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/RunExit.h"
#include "ui/endgame/UIGameplay.h"

namespace Ryzo::Scripts::UI::Endgame {

namespace {
using Gameplay::Main::GameState;
using Gameplay::Main::HopController;
using Vel_Package::VelBaseUIController;

// Null unless a run exists and is in the Playing state, so a run that hasn't started or is over
// can't be paused.
HopController* PlayingRun() {
  auto* gameplay = engine::FindObjectOfType<Gameplay::Main::GameplayController>();
  HopController* run = gameplay ? gameplay->Controller().Get() : nullptr;
  return run && run->CurrentGameState() == GameState::Playing ? run : nullptr;
}

Gameplay::Audio::AudioPlayer* Music(HopController* run) { return run ? run->AudioPlayer().Get() : nullptr; }
}  // namespace

engine::UIEvent<>& UIPause::Paused() {
  static engine::UIEvent<> event;
  return event;
}

engine::UIEvent<>& UIPause::Resumed() {
  static engine::UIEvent<> event;
  return event;
}

bool UIPause::PauseRun() {
  auto* card = VelBaseUIController::GetScreen<UIPause>();
  HopController* run = PlayingRun();
  // A second Hold would save the stopped clock's 0 as the scale to restore, and the game would
  // stay frozen; _holding prevents that.
  if (!card || !run || card->_holding || !VelBaseUIController::IsScreenInTopStack<UIGameplay>()) return false;
  card->Hold(*run);
  VelBaseUIController::PushScreen<UIPause>(true, false);
  return true;
}

void UIPause::Initialize() {
  if (resumeButton) resumeButton->onClick.AddListener(*this, [this] { OnResumeButtonClick(); });
  if (homeButton) homeButton->onClick.AddListener(*this, [this] { OnHomeButtonClick(); });
}

void UIPause::Show() {
  CheckShowTemplate();
  _counting = false;
  _leavingRun = false;
  if (choices) choices->SetActive(true);
  if (countText) countText->SetText("Paused");
  ShowTemplate();
}

void UIPause::Hide() {
  CheckHideTemplate();
  HideTemplate();
  // Ends a countdown still under way, which would otherwise pop a screen later on.
  StopAllCoroutines();
  _counting = false;
  Release();  // however the card goes, the game clock runs again
}

void UIPause::Update() {
  VelBaseUI::Update();
  if (IsShow() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnResumeButtonClick();
}

void UIPause::Hold(HopController& run) {
  _holding = true;
  _timeScale = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
  auto* music = Music(&run);
  // Remembered so that Release doesn't start music that was silent before the pause.
  _musicWasPlaying = music && music->AudioState() == Gameplay::Audio::AudioState::Playing;
  if (_musicWasPlaying) music->PauseAudio();
  _steering.clear();
  for (auto* steering : engine::FindObjectsOfType<Gameplay::Console::MultipleTouchBehaviour>()) {
    // Steering that was already off isn't noted, so Release won't turn it on.
    if (!steering->enabled()) continue;
    steering->SetEnabled(false);
    _steering.emplace_back(steering);
  }
  Paused().Invoke();
}

void UIPause::Release() {
  // Hiding a card that holds nothing must not touch the clock or raise Resumed.
  if (!_holding) return;
  _holding = false;
  engine::Time::SetTimeScale(_timeScale);
  // Leaving the run, its steering stays off until the run is gone: nothing may press on it meanwhile.
  if (!_leavingRun)
    for (const auto& steering : _steering)
      if (steering) steering->SetEnabled(true);
  _steering.clear();
  auto* gameplay = engine::FindObjectOfType<Gameplay::Main::GameplayController>();
  auto* music = gameplay && gameplay->Controller() ? Music(gameplay->Controller().Get()) : nullptr;
  // On the way home the clock has been restored, but the music stays silent and Resumed isn't
  // raised.
  if (_leavingRun) return;
  if (_musicWasPlaying && music) music->PlayAudio();
  Resumed().Invoke();
}

void UIPause::OnResumeButtonClick() {
  if (_counting || !CanClick()) return;
  _counting = true;
  if (choices) choices->SetActive(false);
  auto* gameplay = engine::FindObjectOfType<Gameplay::Main::GameplayController>();
  const float beat = gameplay && gameplay->Controller() ? gameplay->Controller()->BeatDuration() : 0.0f;
  // A beat of 0.4 seconds makes the count last 3 * 0.4 = 1.2 seconds; no run or no tempo gives 0
  // and so the fallback.
  StartCoroutine(CountIn(beat > 0 ? beat : kFallbackBeat));
}

engine::Routine UIPause::CountIn(float beat) {
  for (int count = kCountFrom; count > 0; --count) {
    if (countText) countText->SetText(std::to_string(count));
    // Waits in real time, because the time scale is 0 here and a scaled wait would never end.
    co_await engine::WaitForSecondsRealtime{beat};
  }
  VelBaseUIController::PopScreen(true, false);
}

void UIPause::OnHomeButtonClick() {
  if (_counting || !CanClick()) return;
  // Set before the screens are popped, because Release reads it when the card hides.
  _leavingRun = true;
  Manager::GamePref::PlayingStatus().Reset();
  UnloadGameplayOnMainThread();
  VelBaseUIController::PopAllScreen();
}

}  // namespace Ryzo::Scripts::UI::Endgame
