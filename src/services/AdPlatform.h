#pragma once
// What the game asks of an ad-mediation platform: start with an SDK key; rewarded and app-open adverts
// (load, ready, show and their callbacks); hide the banner; and, for every format, a callback when an
// impression earns revenue. Callbacks arrive on the main thread, during a frame, never inside the call
// that caused them. The stand-in network implements it on desktops.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace Ryzo::Scripts::Services {

enum class AdFormat { Rewarded, AppOpen, Interstitial, Banner };
inline constexpr int kAdFormatCount = 4;

// What the platform knows of one advert.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // "REWARDED", "APPOPEN", ...
  std::string networkName;  // the network that filled it
  double revenue = 0.0;     // USD earned by the impression
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label = "reward";
  int amount = 1;
};

class AdPlatform : public engine::Component {
 public:
  using UnitEvent = engine::UIEvent<const std::string&, const AdInfo&>;
  using LoadFailedEvent = engine::UIEvent<const std::string&, const AdError&>;
  using DisplayFailedEvent = engine::UIEvent<const std::string&, const AdError&, const AdInfo&>;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Fires onSdkInitialized once ready.
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

  virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
  virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

  virtual void HideBanner() = 0;

  engine::UIEvent<> onSdkInitialized;

  UnitEvent onRewardedAdLoaded;
  LoadFailedEvent onRewardedAdLoadFailed;
  UnitEvent onRewardedAdDisplayed;
  DisplayFailedEvent onRewardedAdFailedToDisplay;
  UnitEvent onRewardedAdClicked;
  UnitEvent onRewardedAdHidden;
  engine::UIEvent<const std::string&, const AdReward&, const AdInfo&> onRewardedAdReceivedReward;

  UnitEvent onAppOpenAdHidden;
  // Not a callback the game asked for at first: without it an app-open advert that never showed would
  // count as on screen for ever.
  DisplayFailedEvent onAppOpenAdFailedToDisplay;

  // Revenue paid for an impression of that format.
  UnitEvent& onAdRevenuePaid(AdFormat format) { return revenuePaid_[static_cast<int>(format)]; }

 private:
  UnitEvent revenuePaid_[kAdFormatCount];
};

}  // namespace Ryzo::Scripts::Services
