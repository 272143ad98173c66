#pragma once
// UIRate: the rating prompt, an overlay over the end screen. Rating opens the store page (paying the
// rating bonus where the remote setting asks for it) and never asks again; closing asks again when due.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::UI::Rate {

class UIRate : public Vel_Package::VelBaseUI {
 public:
  static constexpr std::string_view kBonusText = "Having fun?\nRate us for {0} coins";
  static constexpr std::string_view kPlainText = "Like our game?\nPlease let us know";

  engine::Ref<engine::Button> rateButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> rateText;

  engine::Button* RateButton() const { return rateButton.Get(); }
  engine::Button* CloseButton() const { return closeButton.Get(); }
  engine::Text* RateText() const { return rateText.Get(); }

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void OnRateButton();
  void OnCloseButton();

  // The prompt's text for a RateType and a bonus.
  static std::string PromptText(int rateType, int rewardCoins);
  // Raised at each show, for watchers of the game.
  static engine::UIEvent<>& Offered();
};

}  // namespace Ryzo::Scripts::UI::Rate
