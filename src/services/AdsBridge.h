#pragma once
// The one door through which screens ask for adverts; forwards to AdsManager. Interstitials and banners
// are asked for at a few places and always refused.
#include <functional>

#include "engine/core/Ref.h"
#include "services/AdsManager.h"
#include "services/BridgeInstance.h"

namespace Ryzo::Scripts::Services {

class AdsBridge : public BridgeInstance<AdsBridge> {
 public:
  engine::Ref<AdsManager> adsManager;

  // True when a rewarded advert shows; then exactly one of the two runs once it is over (either may be
  // empty). False, and neither ever runs, when none is ready.
  bool ShowRewardAds(std::function<void()> onCompleted, std::function<void()> onFailed);
  // Refused: shows nothing, returns false and never calls onClose.
  bool ShowInterAds(std::function<void()> onClose);
  void ShowBannerAds() {}
  void HideBannerAds();
};

}  // namespace Ryzo::Scripts::Services
