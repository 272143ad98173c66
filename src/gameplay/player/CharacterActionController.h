#pragma once
// CharacterActionController: the hop from tile to tile, timed by the run clock. Each hop's height is a
// pure function of the clock (no integration), so the character stays in step with the music. It also
// runs the fall after a miss and the flight past the end of the song.
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "gameplay/main/HopChild.h"
#include "gameplay/player/ShotMultiplier.h"

namespace Ryzo::Scripts::Gameplay::Player {

class CharacterMainController;
class CharacterAnimationController;

class CharacterActionController : public Main::HopChild {
 public:
  // Exponent of the hop's arc: flatter at the top than a parabola.
  static constexpr float HopPow = 1.33333f;

  engine::Ref<Player::CharacterMainController> characterMainController;
  engine::Ref<CharacterAnimationController> animationController;
  // The visible body; it takes the rigid body when the character falls.
  engine::Ref<engine::Transform> body;
  // Natural clip lengths (seconds) of the three jumps; they also bound the hop durations that pick them.
  float timeAnimShortJump = 0.3f;
  float timeAnimNormalJump = 0.6f;
  float timeAnimLongJump = 1.0f;

  const engine::Ref<Player::CharacterMainController>& CharacterMainController() const { return characterMainController; }
  const engine::Ref<CharacterAnimationController>& AnimationController() const { return animationController; }
  const engine::Ref<engine::Transform>& Body() const { return body; }
  float TimeAnimShortJump() const { return timeAnimShortJump; }
  float TimeAnimNormalJump() const { return timeAnimNormalJump; }
  float TimeAnimLongJump() const { return timeAnimLongJump; }

  // From the character's Init: hop index at the run clock, idle animation.
  void Init();
  // The run time reached the last tile: the end flight.
  void RunEnd();
  // A missed landing: the fall, and the revive offer 1.5 beats later.
  void Die();
  // The character stops following the run clock.
  void StopRunAction();

  int CurrentRunIndex() const { return _currentRunIndex; }
  // Remaining fraction of the current hop: 1 at take-off, 0 at landing (not clamped).
  float Percent() const { return _percent; }
  float UpDistance() const { return _upDistance; }
  float Duration() const { return _duration; }

 protected:
  void Update() override;

 private:
  void NewHop();

  float _timestamp = 0;
  int _currentRunIndex = 0;
  float _lastTileTimestamp = 0;
  bool _isChangingTile = false;
  float _fromTimestamp = 0;
  float _toTimestamp = 0;
  float _upDistance = 0;
  float _duration = 0;
  float _percent = 0;
  std::optional<ShotMultiplier> _shotMultiplierController;
  bool _isInitialized = false;
  engine::tween::Tween _endFlight;
};

}  // namespace Ryzo::Scripts::Gameplay::Player
