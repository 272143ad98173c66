/*
 * Hides the background and then the banner on each enable, skipping whichever is missing.
 */
#include "services/HiddenBanner.h"

#include "services/AdsBridge.h"

namespace Ryzo::Scripts::Services {

void HiddenBanner::OnEnable() {
  if (bg) bg->SetActive(false);
  if (AdsBridge* bridge = AdsBridge::instance()) bridge->HideBannerAds();
}

}  // namespace Ryzo::Scripts::Services
