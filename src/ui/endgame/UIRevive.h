#pragma once
// UIRevive: offered after a fall. A bar fills to how far the run got (lighting up to three stars) while a
// ring counts down timeWaitingRevive seconds; revive reloads the run where it failed, end (or the ring
// running out) opens the end screen. One answer per showing: a second tap, or the countdown running out
// after a tap, does nothing.
#include <array>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIImage.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::UI::Endgame {

class UIRevive : public Vel_Package::VelBaseUI {
 public:
  // Fill of the bar at which each star lights: thirds of the bar, the first one step short of 0.3 in
  // single precision so that a rank of 0.9 lights it.
  static constexpr std::array<float, 3> kStarThresholds{0.29999998f, 0.6333333f, 1.0f};
  static constexpr float kScoreFillSeconds = 0.5f;
  static constexpr float kStarShakeSeconds = 0.1f;
  static constexpr float kStarShakeStrength = 0.15f;  // scale units
  static constexpr float kLabelLead = 0.5f;           // seconds the label holds the first number

  engine::Ref<engine::Button> reviveButton;
  engine::Ref<engine::Button> endButton;
  engine::Ref<engine::UIImage> scoreFill;
  engine::Ref<engine::UIImage> timerFill;
  engine::Ref<engine::Text> timerText;
  std::array<engine::Ref<engine::SceneObject>, 3> brightStars;
  float timeWaitingRevive = 5.0f;  // seconds

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void ShowTimerAndScore();
  void OnReviveButtonClick();
  void OnEndButtonClick();

  // Raised at each show with the countdown's first number, for watchers of the game.
  static engine::UIEvent<int>& Offered();

 private:
  void OnScoreFillStep(float fill);
  void OnTimerStep();
  void OnTimerEnd();
  // True once per showing: the first answer claims it.
  bool TakeAnswer();

  float _currentTime = 0.0f;
  engine::tween::Tween _tweenTimer;
  engine::tween::Tween _tweenScore;
  bool _brightStar1 = false;
  bool _brightStar2 = false;
  bool _brightStar3 = false;
  bool _answered = false;
};

}  // namespace Ryzo::Scripts::UI::Endgame
