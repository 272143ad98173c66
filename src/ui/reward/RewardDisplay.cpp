/*
 * Binds one reward to a row and keeps the row's icons in step with its collected flag. A press
 * goes to Collect(), which either pays at once or asks for an advert; both ways end in
 * AfterPayout(), which plays the effect, refreshes the icons and raises Paid(). Until Initialize()
 * has stored a reward, a press is ignored.
 */
#include "ui/reward/RewardDisplay.h"

#include <string>

#include "reward/Reward.h"
#include "services/AdsBridge.h"

namespace Ryzo::Scripts::UI::Reward {

engine::UIEvent<int, int>& RewardDisplay::Paid() {
  static engine::UIEvent<int, int> event;
  return event;
}

void RewardDisplay::Initialize(Scripts::Rewards::Reward& reward) {
  _reward = &reward;
  if (descriptionText) {
    descriptionText->DestroySequence();
    descriptionText->Initialize(reward.Description());
    descriptionText->PlayTextSequence();
  }
  InitializeIcon();
  if (rewardButton) rewardButton->onClick.AddListener(*this, [this] { OnRewardButtonClick(); });
}

void RewardDisplay::InitializeIcon() {
  if (coinGiftType && _reward) coinGiftType->SetActive(_reward->RewardType() == Scripts::Reward::RewardType::Coin);
  UpdateIcon();
}

void RewardDisplay::UpdateIcon() {
  // Both icons are switched off first, so a missing or collected reward leaves the row without
  // them.
  if (coinIconObject) coinIconObject->SetActive(false);
  if (adsIconObject) adsIconObject->SetActive(false);
  if (!_reward || _reward->GetReward()) return;
  if (coinIconObject) coinIconObject->SetActive(true);
  if (coinBuyText) coinBuyText->SetText(std::to_string(_reward->CoinGet()));
}

void RewardDisplay::OnRewardButtonClick() {
  if (!_reward || _reward->GetReward()) return;
  // Held as a Ref because the advert can outlast the row; done() is called outside the test of it,
  // so the request is answered even when the row is gone.
  const engine::Ref<RewardDisplay> self(this);
  // Collect pays the coins and the collected flag in one transaction, and never twice.
  const bool paidNow = _reward->Collect([self](std::function<void(bool)> done) {
    auto* ads = Services::AdsBridge::instance();
    const bool shown = ads && ads->ShowRewardAds(
                                  [self, done] {
                                    // The payout has to come first, since
                                    // OnWatchADSSuccessForCoin() responds only once GetReward() is
                                    // true.
                                    done(true);
                                    if (self) self->OnWatchADSSuccessForCoin();
                                  },
                                  [done] { done(false); });
    // With no bridge, or no advert shown, the request is answered here as a refusal.
    if (!shown) done(false);
  });
  if (paidNow) AfterPayout();
}

// The advert's completion has paid through Collect already; what is left is the row's response.
void RewardDisplay::OnWatchADSSuccessForCoin() {
  if (_reward && _reward->GetReward()) AfterPayout();
}

void RewardDisplay::AfterPayout() {
  if (getRewardFX) {
    getRewardFX->gameObject().SetActive(true);
    getRewardFX->Play();
  }
  UpdateIcon();
  Paid().Invoke(_reward->RewardID(), _reward->CoinGet());
}

void RewardDisplay::PlayShowAnimation(float delayTime) {
  if (!tweenAnimate) return;
  tweenAnimate->delay = delayTime;
  tweenAnimate->PlayForward();
}

void RewardDisplay::PlayHideAnimation(float delayTime) {
  if (!tweenAnimate) return;
  tweenAnimate->delay = delayTime;
  tweenAnimate->PlayReverse();
}

}  // namespace Ryzo::Scripts::UI::Reward
