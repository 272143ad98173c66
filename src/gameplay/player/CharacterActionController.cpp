/*
 * Turns the run clock into the character's hops and ends the run in one of two ways. While
 * playing, Update follows the tile index, NewHop prepares the height curve and animation for the
 * current pair of tiles, and later frames sample that curve. Reaching the last tile's time leads
 * to RunEnd and its flight, which finishes the game; Die drops the body and asks for a revive
 * after a delay. Both go through StopRunAction, and Init has to run before Update does anything.
 */
#include "gameplay/player/CharacterActionController.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundEffects.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenEngine.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterAnimationController.h"
#include "gameplay/player/CharacterMainController.h"
#include "gameplay/player/MultiRange.h"
#include "gameplay/player/ProgressLink.h"
#include "toolkit/FuncGO.h"

namespace Ryzo::Scripts::Gameplay::Player {

namespace {
// Beats between the fall and the revive offer: long enough to see the body tumble away.
constexpr float kReviveDelayBeats = 1.5f;
// The end flight lasts three beats and covers nine beats of path: three times the run speed.
constexpr float kEndFlightBeats = 3;
constexpr float kEndFlightStretch = 3;
}  // namespace

void CharacterActionController::Init() {
  Main::HopController* hop = HopController();
  if (hop && hop->HasMainData()) {
    const auto& data = hop->MainData();
    // Rounded down to the tile already reached, so a clock that is midway through the run starts
    // in the right hop.
    _currentRunIndex = static_cast<int>(std::floor(data.GetIndexWithTimestamp(hop->TimePlaying())));
    _lastTileTimestamp = data.DataTiles().empty() ? 0 : data.DataTiles().back().timestamp;
  }
  _isChangingTile = true;
  if (animationController) {
    animationController->Init();
    animationController->ChangeState(CharacterAnimationState::Idle, 1);
  }
  _isInitialized = true;
}

void CharacterActionController::Update() {
  if (!_isInitialized) return;
  Main::HopController* hop = HopController();
  if (!hop || hop->CurrentGameState() != Main::GameState::Playing || !characterMainController) return;

  _timestamp = hop->TimePlaying();
  if (_timestamp >= _lastTileTimestamp) {
    // The flag makes RunEnd fire once; Die sets it too through StopRunAction, so a fallen
    // character does not take off at the last tile.
    if (!characterMainController->IsEnd()) {
      characterMainController->SetIsEnd(true);
      RunEnd();
    }
    return;
  }

  const auto& data = hop->MainData();
  const auto& tiles = data.DataTiles();
  const int next = data.GetNextIndexWithTimestamp(_timestamp);
  const auto following = static_cast<std::size_t>(_currentRunIndex + 1);
  // After a long frame the hop index catches up one tile per frame, without heights in between.
  if (next != _currentRunIndex + 1 && following < tiles.size() && _timestamp >= tiles[following].timestamp) {
    // With index 3 and the clock between tiles 5 and 6, two frames advance the index and the third
    // prepares the hop from 5 to 6.
    ++_currentRunIndex;
    _isChangingTile = true;
    return;
  }
  if (_isChangingTile) NewHop();
  if (!_shotMultiplierController || _duration <= 0) return;
  // The share of the hop still left, running from 1 down to 0: in a hop from 2.0 to 2.5 s, at 2.1
  // s it is 0.4 / 0.5 = 0.8.
  _percent = (_toTimestamp - _timestamp) / _duration;
  characterMainController->SetYPosition(_shotMultiplierController->GetYPosition(std::clamp(_percent, 0.0f, 1.0f)));
}

void CharacterActionController::NewHop() {
  Main::HopController* hop = HopController();
  const auto& tiles = hop->MainData().DataTiles();
  const auto from = static_cast<std::size_t>(std::max(_currentRunIndex, 0));
  // The last tile has no hop after it; _isChangingTile stays set in that case.
  if (from + 1 >= tiles.size()) return;
  _fromTimestamp = tiles[from].timestamp;
  _toTimestamp = tiles[from + 1].timestamp;
  _duration = _toTimestamp - _fromTimestamp;
  const MultiRange heights(hop->ConfigFields().upHeightRange);
  _upDistance = heights.GetDistance(heights.GetIndex(_duration));
  _shotMultiplierController.emplace(_duration, 0.0f, _upDistance, _upDistance, 0.0f, HopPow);
  _isChangingTile = false;

  // Playback speed is natural length over hop length: a 0.6 s clip on a 0.5 s hop plays at 1.2. A
  // zero duration would divide by zero.
  if (!animationController || _duration <= 0) return;
  // An animation played at its natural length spans exactly one hop.
  if (_duration <= timeAnimShortJump) {
    animationController->ChangeState(CharacterAnimationState::ShortJump, timeAnimShortJump / _duration);
  } else if (_duration <= timeAnimNormalJump) {
    animationController->ChangeState(CharacterAnimationState::NormalJump, timeAnimNormalJump / _duration);
  } else {
    animationController->ChangeState(CharacterAnimationState::LongJump, timeAnimLongJump / _duration);
  }
}

void CharacterActionController::StopRunAction() {
  if (Main::HopController* hop = HopController(); hop && characterMainController)
    characterMainController->SetTimeEnd(hop->TimePlaying());
  if (characterMainController) characterMainController->SetIsEnd(true);
  StopAllCoroutines();
}

void CharacterActionController::RunEnd() {
  StopRunAction();
  Main::HopController* hop = HopController();
  if (!hop || !characterMainController) return;
  const float moveDuration = kEndFlightBeats * hop->BeatDuration();
  const float moveFrom = hop->TimePlaying();
  // At 0.5 s a beat the flight takes 1.5 s and moves the path time on by 4.5 s.
  const float moveTo = moveFrom + kEndFlightStretch * moveDuration;
  const float yFrom = characterMainController->YPosition();
  const float yTo = yFrom + hop->ConfigFields().endHeight;

  engine::Ref<CharacterActionController> self(this);
  engine::Ref<Main::HopController> hopRef(hop);
  _endFlight = engine::tween::TweenEngine::Main().FromTo<float>(
      0.0f, 1.0f, moveDuration, [self, hopRef, moveFrom, moveTo, yFrom, yTo](float r) {
        if (!self || !hopRef || !self->characterMainController) return;
        Player::CharacterMainController& character = *self->characterMainController;
        // Path time advances linearly while the height follows endCurve, clamped so it cannot
        // overshoot endHeight.
        const float rise = std::clamp(hopRef->ConfigFields().endCurve.Evaluate(r), 0.0f, 1.0f);
        character.SetTimeEnd(moveFrom + (moveTo - moveFrom) * r);
        character.SetYPosition(yFrom + (yTo - yFrom) * rise);
        character.UpdatePositionEnd();
      });
  _endFlight.SetEase(engine::tween::Ease::Linear).SetOwner(self).OnComplete([self, hopRef] {
    if (!self || !self->characterMainController) return;
    // Marked finished before GameFinish, so whatever that call triggers already sees the flag.
    self->characterMainController->SetIsFinish(true);
    if (hopRef) hopRef->GameFinish();
  });
}

void CharacterActionController::Die() {
  ProgressLink::PlayVibration();
  ProgressLink::PlaySound(Scripts::Audio::SoundEffect::Fall);
  if (characterMainController) {
    characterMainController->SetCheckImpact(false);
    if (const auto& fx = characterMainController->BallFlyFX()) fx->Stop(true);
  }
  // Has to come before the StartCoroutine below, because its StopAllCoroutines would cancel the
  // revive delay.
  StopRunAction();

  Main::HopController* hop = HopController();
  if (!hop) return;
  if (const auto& music = hop->AudioPlayer()) music->PauseAudio();
  if (const auto& steering = hop->SwipeConsoleController()) engine::Destroy(*steering);
  if (body) {
    auto& rigidbody = body->gameObject().AddComponent<engine::Rigidbody>();
    const float speed = hop->ConfigFields().runSpeed;
    // Half the run speed down and half along z: a speed of 10 gives (0, -5, 5).
    rigidbody.velocity = {0.0f, -0.5f * speed, 0.5f * speed};
    // A forward roll, so the body tumbles rather than sliding away.
    rigidbody.angularVelocity = {360.0f, 0.0f, 0.0f};
  }
  engine::Ref<Main::HopController> hopRef(hop);
  // At 0.5 s a beat the offer comes 0.75 s after the fall; the reference is tested then because
  // the run controller may be gone.
  StartCoroutine(Vel_Package::FuncGO::DelayCoroutine(
      [hopRef] {
        if (hopRef) hopRef->GameRevive();
      },
      kReviveDelayBeats * hop->BeatDuration()));
}

}  // namespace Ryzo::Scripts::Gameplay::Player
