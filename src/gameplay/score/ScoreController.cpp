/*
 * Turns each judged landing into points, a label, effects and an event, and works out stars from
 * the run time. SetStatus fixes the order: old labels are hidden, CheckingStatus scores and shows
 * one label, ShowHideStatus animates the group that holds them, and the event goes out last so
 * that it carries the new total. The show and hide tweens are chained: completing the show starts
 * the hide and sets _isEndScale, which the next show reads when it starts.
 */
#include "gameplay/score/ScoreController.h"

#include <algorithm>
#include <any>
#include <string>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/ProgressLink.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::Gameplay::Score {

namespace {
// A pop left alone lasts 1.5 seconds: 0.25 growing, 1 held, 0.25 shrinking.
constexpr float kPopSeconds = 0.25f;
constexpr float kHoldSeconds = 1.0f;
constexpr float kPopStartScale = 0.5f;
const engine::tween::ShakeSettings kPopShake{
    .durationSeconds = 0.15f, .strength = glm::vec3(0.4f), .vibrato = 10, .randomness = 90, .fadeOut = true};
}  // namespace

// Ends any run of perfects, so a SetPerfectCount made before this call is lost.
void ScoreController::Init() {
  _perfectCount = 0;
  _isPerfectConsecutive = false;
  DeactiveStatusText();
}

void ScoreController::DeactiveStatusText() {
  // The list holds pointers to the Ref members, so no Ref is copied and the test looks at the
  // member itself.
  for (const auto* label : {&statusPerfectText, &statusGreatText, &statusCoolText})
    if (*label) (*label)->gameObject().SetActive(false);
}

void ScoreController::ShowLabel(const engine::Ref<engine::Text>& label) {
  if (label) label->gameObject().SetActive(true);
}

void ScoreController::Replay(const engine::Ref<engine::ParticleSystem>& fx) {
  if (!fx) return;
  // Stop comes before Play so that a landing soon after another begins the effect anew.
  fx->Stop(true);
  fx->Play(true);
}

void ScoreController::SetStatus(ScoreStatus scoreStatus) {
  DeactiveStatusText();
  CheckingStatus(scoreStatus);
  ShowHideStatus();
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnUpdateScoreGameplay, std::any(_score));
}

// Without a hop controller the landing scores as outside a highlight. Perfect, Perfect, Great
// outside one adds 2 + 2 + 1 = 5, and the Great sets the perfect count back to 0.
void ScoreController::CheckingStatus(ScoreStatus scoreStatus) {
  Main::HopController* hop = HopController();
  const bool highlight = hop && hop->IsHighlightActive();
  switch (scoreStatus) {
    case ScoreStatus::Cool:
      _perfectCount = 0;
      _score += 1;
      ShowLabel(statusCoolText);
      _isPerfectConsecutive = false;
      break;
    case ScoreStatus::Great:
      _score += highlight ? 2 : 1;
      _perfectCount = 0;
      ShowLabel(statusGreatText);
      Replay(fxGreatStatus);
      _isPerfectConsecutive = false;
      break;
    case ScoreStatus::Perfect:
      _perfectCount += 1;
      // Tested after the increment, so the second perfect in a row already reads "Perfect x2".
      _isPerfectConsecutive = _perfectCount >= 2;
      if (statusPerfectText)
        statusPerfectText->SetText(_isPerfectConsecutive ? "Perfect x" + std::to_string(_perfectCount) : PerfectText);
      _score += highlight ? 4 : 2;
      ShowLabel(statusPerfectText);
      Replay(fxPerfectStatus);
      Player::ProgressLink::AddPerfectLandings(1);
      break;
  }
}

void ScoreController::ShowHideStatus() {
  if (!groupText) return;
  // Completing the show starts its hide, which the kill below ends again.
  if (_tweenShowStatus.IsActive()) _tweenShowStatus.Complete();
  // Has to follow Complete(): killed earlier, the hide that Complete() starts would survive and
  // shrink the group under the new pop.
  if (_tweenHideStatus.IsActive()) _tweenHideStatus.Kill();

  engine::Transform& group = groupText->transform();
  // The callbacks run after this call has returned, so they hold these handles and test them
  // before use.
  engine::Ref<ScoreController> self(this);
  engine::Ref<engine::Transform> groupRef(group);
  _tweenShowStatus = engine::tween::ScaleLocal(group, glm::vec3(1.0f), kPopSeconds);
  _tweenShowStatus.SetEase(engine::tween::Ease::Linear)
      .SetOwner(self)
      .OnStart([self, groupRef] {
        if (!self || !groupRef) return;
        // False until a show has completed, so the first pop grows from whatever scale the group
        // has.
        if (self->_isEndScale) {
          groupRef->SetLocalScale(glm::vec3(kPopStartScale));
          self->_isEndScale = false;
        }
        engine::tween::ShakeScale(*groupRef, kPopShake).SetOwner(self);
        engine::tween::ShakeLocalRotation(*groupRef, kPopShake).SetOwner(self);
      })
      .OnComplete([self, groupRef] {
        if (!self || !groupRef) return;
        self->_isEndScale = true;
        self->_tweenHideStatus = engine::tween::ScaleLocal(*groupRef, glm::vec3(0.0f), kPopSeconds);
        self->_tweenHideStatus.SetEase(engine::tween::Ease::Linear).SetDelay(kHoldSeconds).SetOwner(self);
      });
}

// Without a controller, song data or a positive length the rank is 0, which also keeps the
// division valid. Halfway through the length gives 3 * 0.5 = 1.5, and time past the end stays at
// 3.
float ScoreController::GetCurrentRank() {
  Main::HopController* hop = HopController();
  if (!hop || !hop->HasMainData()) return 0;
  const auto& songRange = hop->MainData().DataSongRange();
  if (!songRange || songRange->length <= 0) return 0;
  return std::clamp(3.0f * hop->TimePlaying() / songRange->length, 0.0f, 3.0f);
}

// A run of 40 against an old best of 55 stores 55, so SetOldScore must have been called for the
// comparison to mean anything.
void ScoreController::SaveBestScore() { Player::ProgressLink::SetBestScore(std::max(_score, _oldScore)); }

}  // namespace Ryzo::Scripts::Gameplay::Score
