#pragma once
// Drives the active look's state machine: idle before play, then one of three jump kinds per hop, played
// at the speed that makes the clip last exactly one hop. Variants alternate (short jumps) or are drawn
// without repeating the last one (normal and long jumps), so consecutive hops do not look the same. It
// only sets parameters; the animator keeps its own playback.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/player/CharacterAnimationState.h"
#include "gameplay/player/CharacterRenderer.h"

namespace Ryzo::Scripts::Gameplay::Player {

class CharacterMainController;

class CharacterAnimationController : public engine::Component {
 public:
  // Parameter names the state machine asset defines.
  static constexpr const char* IdleName = "Idle";
  static constexpr const char* JumpShortName = "Jump Short";
  static constexpr const char* JumpNormalName = "Jump Normal";
  static constexpr const char* JumpLongName = "Jump Long";
  static constexpr const char* ShortIndexName = "Jump Short Index";
  static constexpr const char* NormalIndexName = "Jump Normal Index";
  static constexpr const char* LongIndexName = "Jump Long Index";
  static constexpr const char* SpeedMultiplierName = "Speed Multiplier";

  engine::Ref<CharacterMainController> characterMainController;

  // Takes the look matching the player's chosen id and its animator; call before the first ChangeState.
  void Init();
  // speed: clip length over hop duration (1 for Idle).
  void ChangeState(CharacterAnimationState animationStateToChange, float timeMultiplier);

  CharacterAnimationState CurrentAnimationState() const { return _currentAnimationState; }
  int CurrentIndex() const { return _currentIndex; }
  // The active look's animator; null before Init or when the look has none.
  engine::Animator* CharacterAnimator() const { return _characterAnimator.Get(); }

 private:
  void SetBool(int id, bool value);
  void SetInteger(int id, int value);

  CharacterRenderer _characterRenderer;
  engine::Ref<engine::Animator> _characterAnimator;
  CharacterAnimationState _currentAnimationState = CharacterAnimationState::None;
  int _currentIndex = 0;
  bool _resetIndexShortJump = true;

  const int idleParam = engine::Animator::StringToHash(IdleName);
  const int jumpShortParam = engine::Animator::StringToHash(JumpShortName);
  const int jumpNormalParam = engine::Animator::StringToHash(JumpNormalName);
  const int jumpLongParam = engine::Animator::StringToHash(JumpLongName);
  const int shortIndexParam = engine::Animator::StringToHash(ShortIndexName);
  const int normalIndexParam = engine::Animator::StringToHash(NormalIndexName);
  const int longIndexParam = engine::Animator::StringToHash(LongIndexName);
  const int speedMultiplierParam = engine::Animator::StringToHash(SpeedMultiplierName);
};

}  // namespace Ryzo::Scripts::Gameplay::Player
