/*
 * Runs the countdown and settles on at most one answer per showing. Show resets the state and
 * starts two tweens: the score tween feeds OnScoreFillStep, while the timer tween empties the
 * ring, steps the label and calls OnTimerEnd when it runs out. The end button goes through
 * OnTimerEnd too, and every way to an answer must first win TakeAnswer, so _answered decides
 * between a tap and the countdown.
 */
#include "ui/endgame/UIRevive.h"

#include <charconv>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "audio/SoundEffects.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "manager/GamePref.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/RunExit.h"
#include "ui/endgame/UIEndgame.h"

namespace Ryzo::Scripts::UI::Endgame {

namespace {
using engine::tween::TweenEngine;
using Vel_Package::VelBaseUIController;

// Shortest text that reads back as the same float, with a point for a fraction: 5 is "5", 4.5 "4.5".
std::string InvariantText(float value) {
  // The shortest form of a float takes well under 32 characters, so the error code of to_chars is
  // not needed.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}
}  // namespace

// The event is built on the first call and shared by all instances, so a watcher can subscribe
// before a screen exists.
engine::UIEvent<int>& UIRevive::Offered() {
  static engine::UIEvent<int> event;
  return event;
}

void UIRevive::Initialize() {
  if (reviveButton) reviveButton->onClick.AddListener(*this, [this] { OnReviveButtonClick(); });
  if (endButton) endButton->onClick.AddListener(*this, [this] { OnEndButtonClick(); });
}

void UIRevive::Show() {
  CheckShowTemplate();
  ShowTemplate();
  ShowTimerAndScore();
}

void UIRevive::Hide() {
  CheckHideTemplate();
  HideTemplate();
  // A screen taken off by someone else (home from the pause card) must not answer for the player later.
  _tweenTimer.Kill(false);
  _tweenScore.Kill(false);
}

void UIRevive::ShowTimerAndScore() {
  _answered = false;
  for (const auto& star : brightStars)
    if (star) star->SetActive(false);
  _brightStar1 = _brightStar2 = _brightStar3 = false;
  if (scoreFill) scoreFill->fillAmount = 0;
  _tweenScore.Kill(false);
  // Rank 3 fills the bar. Rank 2 gives about 0.667, which passes the first two of kStarThresholds
  // but not 1.0, so two stars light.
  const float rankFill = Manager::GamePref::PlayingStatus().Rank / 3.0f;
  _tweenScore = TweenEngine::Main()
                    .FromTo<float>(0.0f, rankFill, kScoreFillSeconds, [this](float fill) { OnScoreFillStep(fill); })
                    .SetOwner(*this);

  // With 5 seconds this starts at 5.5 and OnTimerStep floors it: 5 for the first half second, then
  // 4, 3, 2 and 1 for a second each, and 0 for the last half second.
  _currentTime = timeWaitingRevive + kLabelLead;
  if (timerFill) timerFill->fillAmount = 1;
  if (timerText) timerText->SetText(InvariantText(timeWaitingRevive));
  _tweenTimer.Kill(false);
  _tweenTimer = TweenEngine::Main()
                    .FromTo<float>(1.0f, 0.0f, timeWaitingRevive,
                                   [this](float fill) {
                                     if (timerFill) timerFill->fillAmount = fill;
                                   })
                    .SetEase(engine::tween::Ease::Linear)
                    .OnUpdate([this] { OnTimerStep(); })
                    .OnComplete([this] { OnTimerEnd(); })
                    .SetOwner(*this);
  Offered().Invoke(static_cast<int>(timeWaitingRevive));
}

// The flags make a star light and shake once, though the fill stays above its threshold on later
// steps. One long frame can pass several thresholds, hence the loop over all three.
void UIRevive::OnScoreFillStep(float fill) {
  if (scoreFill) scoreFill->fillAmount = fill;
  bool* lit[3] = {&_brightStar1, &_brightStar2, &_brightStar3};
  for (std::size_t i = 0; i < brightStars.size(); ++i) {
    if (*lit[i] || fill < kStarThresholds[i]) continue;
    *lit[i] = true;
    if (!brightStars[i]) continue;
    brightStars[i]->SetActive(true);
    engine::tween::ShakeScale(brightStars[i]->transform(),
                              {.durationSeconds = kStarShakeSeconds, .strength = glm::vec3(kStarShakeStrength)});
  }
}

void UIRevive::OnTimerStep() {
  _currentTime -= engine::Time::deltaTime();
  if (timerText) timerText->SetText(std::to_string(static_cast<int>(std::floor(_currentTime))));
}

void UIRevive::OnTimerEnd() {
  if (!TakeAnswer()) return;
  VelBaseUIController::PushScreen<UIEndgame>(true, true);
}

// Killing the timer stops the countdown behind an answered screen; the score tween is left
// running.
bool UIRevive::TakeAnswer() {
  if (_answered) return false;
  _answered = true;
  _tweenTimer.Kill(false);
  return true;
}

void UIRevive::OnEndButtonClick() { OnTimerEnd(); }

void UIRevive::OnReviveButtonClick() {
  // Claimed before anything else, so that a second tap cannot unload the run twice.
  if (!TakeAnswer()) return;
  if (auto* audio = Audio::AudioManager::Instance()) audio->PlaySound(Audio::SoundEffect::Revive);
  UnloadGameplayOnMainThread();
  ShowLoadingScreenAgain();
}

}  // namespace Ryzo::Scripts::UI::Endgame
