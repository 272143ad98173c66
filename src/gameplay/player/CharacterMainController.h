#pragma once
// CharacterMainController: where the character is and whether it landed. It places itself on the path at
// the run clock (lateral position from the steering, height from the hop), judges each landing at its
// tile's time and reports the judgement to the score. Once IsEnd is set (fallen, or past the last tile)
// it never follows the run clock again in this arena.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/main/HopChild.h"
#include "gameplay/player/CharacterRenderer.h"

namespace Ryzo::Scripts::Gameplay::Player {

class CharacterActionController;

class CharacterMainController : public Main::HopChild {
 public:
  engine::Ref<CharacterActionController> actionController;
  std::vector<CharacterRenderer> characterRenderers;
  // Shown while perfect landings follow one another.
  engine::Ref<engine::ParticleSystem> ballFlyFX;

  const engine::Ref<CharacterActionController>& ActionController() const { return actionController; }
  const std::vector<CharacterRenderer>& CharacterRenderers() const { return characterRenderers; }
  const engine::Ref<engine::ParticleSystem>& BallFlyFX() const { return ballFlyFX; }

  bool IsEnd() const { return _isEnd; }
  void SetIsEnd(bool end) { _isEnd = end; }
  bool IsFinish() const { return _isFinish; }
  void SetIsFinish(bool finish) { _isFinish = finish; }
  // Path time (run seconds) the character stands at once IsEnd is set.
  float TimeEnd() const { return _timeEnd; }
  void SetTimeEnd(float seconds) { _timeEnd = seconds; }
  bool CheckImpact() const { return _checkImpact; }
  void SetCheckImpact(bool check) { _checkImpact = check; }
  // Lane units from the path's centre line, within +-manScaleX once steered.
  float XPosition() const { return _xPosition; }
  void SetXPosition(float lanes) { _xPosition = lanes; }
  // World units above the path.
  float YPosition() const { return _yPosition; }
  void SetYPosition(float height) { _yPosition = height; }

  // During the arena set-up: shows the chosen look, stands at the resume time and schedules a landing
  // check for every tile after it.
  void Init();
  // Takes over the steering callback.
  void StartPlay();

  void UpdatePosition();
  void UpdatePositionEnd();
  void UpdateIdlePath();

  // The landing check of one tile (index into the tile controller's list).
  void CheckCollisionImpact(int index);
  // Judges and reports the landing; true when the character is on the tile.
  bool IsImpact(int index);
  void HitTile(int index);

 protected:
  void LateUpdate() override;

 private:
  // Places the character and the idle path at run time t.
  void PlaceAt(float t);
  // The idle path on the bare path point at run time t.
  void PlaceIdleAt(float t);

  bool _isEnd = false;
  bool _isFinish = false;
  float _timeEnd = 0;
  bool _checkImpact = true;
  float _xPosition = 0;
  float _yPosition = 0;
  bool _isInitialized = false;
};

}  // namespace Ryzo::Scripts::Gameplay::Player
