#pragma once
// Process-wide defaults applied first thing at start: "." as decimal point everywhere, a screen that
// never sleeps, 60 frames per second and room for the tweens of a run.

namespace Ryzo::Scripts::Manager {

class GameInitialize {
 public:
  static constexpr int kTargetFrameRate = 60;
  static constexpr int kTweenCapacity = 500;
  static constexpr int kSequenceCapacity = 500;

  // Number format, screen sleep and frame rate.
  static void DefaultVariables();
  static void SetupTweens();
  // DefaultVariables, then SetupTweens.
  static void Init();
};

}  // namespace Ryzo::Scripts::Manager
