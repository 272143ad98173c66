/*
 * Shows one achievement as a row with its description, reward and status, and lets the player
 * collect the reward. Initialize binds the row to its achievement; from then on both the
 * completion event and a successful collection lead back to UpdateIcon, which derives the look
 * from the achievement's current state.
 */
#include "ui/achievement/AchieveDisplay.h"

#include <string>

#include "achievement/Achieve.h"
#include "achievement/AchievementManager.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::UI::Achievement {

engine::UIEvent<int, int>& AchieveDisplay::Paid() {
  static engine::UIEvent<int, int> event;
  return event;
}

void AchieveDisplay::Initialize(Scripts::Achievement::Achieve& achieve) {
  // Only the address is kept, so the achievement must outlive the row's use of it.
  _achieve = &achieve;
  if (descriptionText) {
    descriptionText->DestroySequence();
    descriptionText->Initialize(achieve.Description());
    descriptionText->PlayTextSequence();
  }
  if (coinText) coinText->SetText(std::to_string(achieve.Reward()));
  UpdateIcon();
  if (rewardButton) rewardButton->onClick.AddListener(*this, [this] { OnRewardButtonClick(); });
  // The type's number is appended to the event name, so the row listens for its own achievement
  // type only.
  Vel_Package::VelEventManager::StartListening(
      std::string(Vel_Package::EventID::Achieve_OnAchievementComplete) +
          std::to_string(static_cast<int>(achieve.AchieveType())),
      Vel_Package::VelCallback(this, &AchieveDisplay::UpdateIcon));
}

void AchieveDisplay::UpdateIcon() {
  if (!_achieve) return;
  if (!_achieve->Complete()) {
    if (coinGO) coinGO->SetActive(true);
    return;
  }
  // Once complete, the coin stays visible only until the reward has been collected.
  if (coinGO) coinGO->SetActive(!_achieve->GetReward());
  if (backStatusImage) {
    backStatusImage->sprite = completeSprite;
    backStatusImage->color = completeColor;
  }
}

void AchieveDisplay::OnRewardButtonClick() {
  if (!_achieve || !_achieve->Complete() || _achieve->GetReward()) return;
  // Coins and the collected flag land together or not at all, so nothing pays twice.
  if (!Scripts::Achievement::AchievementManager::CollectReward(*_achieve)) return;
  if (getRewardFX) {
    getRewardFX->gameObject().SetActive(true);
    getRewardFX->Play();
  }
  UpdateIcon();
  // Raised last, when the reward is booked and the icon refreshed; it carries the achievement
  // type, then the amount.
  Paid().Invoke(static_cast<int>(_achieve->AchieveType()), _achieve->Reward());
}

void AchieveDisplay::PlayShowAnimation(float delayTime) {
  if (!tweenShowAnimate) return;
  // Set before playing, so that this pass can use it; the group's delayWhen decides whether it
  // applies to a forward pass.
  tweenShowAnimate->delay = delayTime;
  tweenShowAnimate->PlayForward();
}

void AchieveDisplay::PlayHideAnimation(float delayTime) {
  if (!tweenHideAnimate) return;
  tweenHideAnimate->delay = delayTime;
  tweenHideAnimate->PlayReverse();
}

}  // namespace Ryzo::Scripts::UI::Achievement
