#pragma once
// A theme's ambient effects. The base holds the highlight effect the run controller plays during
// highlight ranges; each theme's subclass runs its own effects every frame, in every game state.
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Map {

class EnvironmentController : public Main::HopChild {
 public:
  engine::Ref<engine::ParticleSystem> highLightFX;

  engine::ParticleSystem* HighLightFX() const { return highLightFX.Get(); }
  // Plays the highlight effect with its children, or stops it.
  void SetHighlightFX(bool valueSet);

 protected:
  // The map's colour set now shown, 0 outside an arena.
  int CurrentColorID();
};

// A countdown of random length that fires an effect and starts again; the colour rule of a theme may
// pause it.
class TimedEnvironmentController : public EnvironmentController {
 public:
  float rangeTimerShowFX[2] = {7, 10};  // seconds between two showings, drawn anew each time

  const float (&RangeTimerShowFX() const)[2] { return rangeTimerShowFX; }
  // A delay in [rangeTimerShowFX[0], rangeTimerShowFX[1]] seconds.
  float SetRandomTimer();
  float TimerShowFX() const { return _timerShowFX; }

 protected:
  void Start() override;
  // Counts down by the frame time; true when the delay ran out (a new one is drawn).
  bool CountDown();

  float _timerShowFX = 0;
};

// Meteors, only while colour set 4 shows.
class EnvironmentMap1Controller : public TimedEnvironmentController {
 public:
  engine::Ref<engine::ParticleSystem> meteorFX;

 protected:
  void Update() override;
};

// Side effects left and right of the path, whatever the colour.
class EnvironmentMap2Controller : public TimedEnvironmentController {
 public:
  engine::Ref<engine::ParticleSystem> leftFX;
  engine::Ref<engine::ParticleSystem> rightFX;

 protected:
  void Update() override;
};

// White petals for colour sets 1 and 4, pink ones otherwise.
class EnvironmentMap3Controller : public EnvironmentController {
 public:
  engine::Ref<engine::ParticleSystem> whitePetalFX;
  engine::Ref<engine::ParticleSystem> pinkPetalFX;

 protected:
  void Update() override;
};

}  // namespace Ryzo::Scripts::Gameplay::Map
