#pragma once
// RewardDisplay: one reward's row: its description and, while it is still to be had, its coins; pressing
// it collects them (at once, or after a rewarded advert watched to its end).
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/effects/VelMaskText.h"
#include "toolkit/tween/VelTween.h"

namespace Ryzo::Scripts::Rewards {
class Reward;
}

namespace Ryzo::Scripts::UI::Reward {

class RewardDisplay : public engine::Component {
 public:
  engine::Ref<engine::Button> rewardButton;
  engine::Ref<Vel_Package::VelMaskText> descriptionText;
  engine::Ref<engine::SceneObject> coinGiftType;
  engine::Ref<engine::SceneObject> coinIconObject;
  engine::Ref<engine::SceneObject> adsIconObject;
  engine::Ref<engine::Text> coinBuyText;
  engine::Ref<Vel_Package::VelTween> tweenAnimate;
  engine::Ref<engine::ParticleSystem> getRewardFX;

  // The reward lives in the manager's list for the whole process.
  void Initialize(Scripts::Rewards::Reward& reward);
  void InitializeIcon();
  void UpdateIcon();
  void OnRewardButtonClick();
  void OnWatchADSSuccessForCoin();
  void PlayShowAnimation(float delayTime);
  void PlayHideAnimation(float delayTime);

  // Raised with the reward's id and the coins after each payout, for watchers of the game.
  static engine::UIEvent<int, int>& Paid();

 private:
  void AfterPayout();

  Scripts::Rewards::Reward* _reward = nullptr;
};

}  // namespace Ryzo::Scripts::UI::Reward
