/*
 * Binds to one look's animator in Init and then turns each ChangeState call into parameter writes.
 * A change of kind clears the old flag, sets the new one and picks a variant; a repeat of the same
 * kind moves just the variant index. The state and index kept here decide the next variant, so
 * Init has to come before the first ChangeState.
 */
#include "gameplay/player/CharacterAnimationController.h"

#include "gameplay/player/CharacterMainController.h"
#include "gameplay/player/ProgressLink.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Gameplay::Player {

void CharacterAnimationController::Init() {
  _characterRenderer = {};
  _characterAnimator.Reset();
  // When no look matches, the animator stays empty: the setters then drop their writes while
  // ChangeState still tracks state and index.
  if (characterMainController) {
    const int look = ProgressLink::PlayerRendererID();
    for (const CharacterRenderer& renderer : characterMainController->CharacterRenderers()) {
      if (renderer.characterID != look) continue;
      _characterRenderer = renderer;
      if (renderer.characterObject) _characterAnimator = renderer.characterObject->GetComponent<engine::Animator>();
      break;
    }
  }
  // None matches no case of the clearing switch, so the first ChangeState has no old flag to
  // clear.
  _currentAnimationState = CharacterAnimationState::None;
  _currentIndex = 0;
  _resetIndexShortJump = true;
}

void CharacterAnimationController::SetBool(int id, bool value) {
  if (_characterAnimator) _characterAnimator->SetBool(id, value);
}

void CharacterAnimationController::SetInteger(int id, int value) {
  if (_characterAnimator) _characterAnimator->SetInteger(id, value);
}

void CharacterAnimationController::ChangeState(CharacterAnimationState to, float timeMultiplier) {
  using State = CharacterAnimationState;
  auto setSpeed = [&] {
    if (_characterAnimator) _characterAnimator->SetFloat(speedMultiplierParam, timeMultiplier);
  };

  // The kind's flag is already true here, so a new index alone selects another clip. Short jumps
  // run 1, 2, 1, 2.
  if (to == _currentAnimationState) {
    // Another hop of the same kind: only the variant and the speed change.
    switch (to) {
      case State::ShortJump:
        if (_currentIndex == 1) {
          _currentIndex = 2;
        } else if (_currentIndex == 2) {
          _currentIndex = 1;
        }
        SetInteger(shortIndexParam, _currentIndex);
        break;
      case State::NormalJump:
      case State::LongJump:
        // Passing the current index excludes it from the draw: after variant 2 the next is 1 or 3.
        _currentIndex = Vel_Package::Random::RandomWithoutValue(1, 4, _currentIndex);
        SetInteger(to == State::NormalJump ? normalIndexParam : longIndexParam, _currentIndex);
        break;
      default: break;
    }
    setSpeed();
    return;
  }

  // The old flag goes first; left true, its transition would still match beside the new one.
  switch (_currentAnimationState) {
    case State::Idle: SetBool(idleParam, false); break;
    case State::ShortJump: SetBool(jumpShortParam, false); break;
    case State::NormalJump: SetBool(jumpNormalParam, false); break;
    case State::LongJump:
      SetBool(jumpLongParam, false);
      // A short jump straight after long variant 1 then starts on variant 2.
      if (_currentIndex == 1) {
        _currentIndex = 2;
        _resetIndexShortJump = false;
      }
      break;
    default: break;
  }

  switch (to) {
    case State::Idle: SetBool(idleParam, true); break;
    case State::ShortJump:
      SetBool(jumpShortParam, true);
      if (_resetIndexShortJump) _currentIndex = 1;
      _resetIndexShortJump = true;
      SetInteger(shortIndexParam, _currentIndex);
      break;
    case State::NormalJump:
    case State::LongJump:
      SetBool(to == State::NormalJump ? jumpNormalParam : jumpLongParam, true);
      _currentIndex = Vel_Package::Random::Range(1, 4);
      SetInteger(to == State::NormalJump ? normalIndexParam : longIndexParam, _currentIndex);
      break;
    default: break;
  }

  setSpeed();
  _currentAnimationState = to;
}

}  // namespace Ryzo::Scripts::Gameplay::Player
