/*
 * Forwards rewarded and banner requests to the ads manager when one is set, and refuses
 * interstitials after announcing the request.
 */
#include "services/AdsBridge.h"

#include "services/ServiceNotices.h"

namespace Ryzo::Scripts::Services {

bool AdsBridge::ShowRewardAds(std::function<void()> onCompleted, std::function<void()> onFailed) {
  if (!adsManager) {
    // The manager announces each rewarded request itself, so this stands in only when there is
    // none.
    AdRequested().Invoke(FormatName(AdFormat::Rewarded));
    return false;
  }
  return adsManager->ShowReward(std::move(onCompleted), std::move(onFailed));
}

bool AdsBridge::ShowInterAds(std::function<void()> /*onClose*/) {
  AdRequested().Invoke(FormatName(AdFormat::Interstitial));
  return false;
}

void AdsBridge::HideBannerAds() {
  if (adsManager && adsManager->platform) adsManager->platform->HideBanner();
}

}  // namespace Ryzo::Scripts::Services
