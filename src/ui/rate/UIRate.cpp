/*
 * Makes the prompt's line once in Initialize(), announces each show through Offered(), and on a
 * rate press records the rating, adds the bonus for rate type 1, calls the bridge and closes. Both
 * buttons obey CanClick().
 */
#include "ui/rate/UIRate.h"

#include "manager/GamePref.h"
#include "manager/GamePrefConfigs.h"
#include "services/AnalyticsManager.h"
#include "services/PelboBridge.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI::Rate {

namespace {
using Manager::GamePref;
using Manager::GamePrefConfigs;
using Services::AnalyticsManager;
}  // namespace

engine::UIEvent<>& UIRate::Offered() {
  static engine::UIEvent<> event;
  return event;
}

std::string UIRate::PromptText(int rateType, int rewardCoins) {
  if (rateType == 0) return std::string(kPlainText);
  std::string text(kBonusText);
  constexpr std::string_view placeholder = "{0}";
  // kBonusText contains the placeholder, so find() succeeds; with 50 coins the second line reads
  // "Rate us for 50 coins".
  text.replace(text.find(placeholder), placeholder.size(), std::to_string(rewardCoins));
  return text;
}

void UIRate::Initialize() {
  if (rateButton) rateButton->onClick.AddListener(*this, [this] { OnRateButton(); });
  if (closeButton) closeButton->onClick.AddListener(*this, [this] { OnCloseButton(); });
  if (rateText)
    rateText->SetText(PromptText(AnalyticsManager::RateType(), GamePrefConfigs::Get().RewardCoinAfterRate()));
}

void UIRate::Show() {
  CheckShowTemplate();
  ShowTemplate();
  Offered().Invoke();
}

void UIRate::Hide() {
  CheckHideTemplate();
  HideTemplate();
}

void UIRate::OnRateButton() {
  if (!CanClick()) return;
  // The flag and the coins are set before the bridge is called, and the prompt closes even where
  // there is no bridge.
  GamePref::SetRateTheGame(1);
  if (AnalyticsManager::RateType() == 1)
    GamePref::SetCoinPlayer(GamePref::CoinPlayer() + GamePrefConfigs::Get().RewardCoinAfterRate());
  if (auto* bridge = Services::PelboBridge::instance()) bridge->RateGame();
  Vel_Package::VelBaseUIController::PopScreen(true, false);
}

void UIRate::OnCloseButton() {
  if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, false);
}

}  // namespace Ryzo::Scripts::UI::Rate
