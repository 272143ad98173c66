#pragma once
// AchieveDisplay: one achievement's row: its description, the coins it pays, and whether they wait to be
// collected; pressing a complete row collects them once.
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "toolkit/effects/VelMaskText.h"
#include "toolkit/tween/VelTweenControl.h"

namespace Ryzo::Scripts::Achievement {
class Achieve;
}

namespace Ryzo::Scripts::UI::Achievement {

class AchieveDisplay : public engine::Component {
 public:
  engine::Ref<engine::Button> rewardButton;
  engine::Ref<Vel_Package::VelMaskText> descriptionText;
  engine::Ref<engine::UIImage> backStatusImage;
  engine::Sprite completeSprite;
  engine::Color completeColor = engine::Color::White();  // the background's tint once complete
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::SceneObject> coinGO;
  engine::Ref<Vel_Package::VelTweenControl> tweenShowAnimate;
  engine::Ref<Vel_Package::VelTweenControl> tweenHideAnimate;
  engine::Ref<engine::ParticleSystem> getRewardFX;

  // The achievement lives in the manager's list for the whole process.
  void Initialize(Scripts::Achievement::Achieve& achieve);
  void UpdateIcon();
  void OnRewardButtonClick();
  void PlayShowAnimation(float delayTime);
  void PlayHideAnimation(float delayTime);

  // Raised with the achievement's type number and the coins after each payout, for watchers of the game.
  static engine::UIEvent<int, int>& Paid();

 private:
  Scripts::Achievement::Achieve* _achieve = nullptr;
};

}  // namespace Ryzo::Scripts::UI::Achievement
