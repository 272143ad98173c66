#pragma once
// Talks to the ad platform: starts it once consent is settled, keeps a rewarded and an app-open advert
// loaded, shows them on request and reports a rewarded advert's outcome exactly once per show, whatever
// order the platform's reward and hidden callbacks come in. Every impression's revenue goes to analytics
// as "ad_impression".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AdPlatform.h"
#include "services/AnalyticsService.h"

namespace Ryzo::Scripts::Services {

class AdsManager : public engine::Component {
 public:
  // Sent as "ad_platform" with every revenue event.
  static constexpr std::string_view kMediationName = "pulsehop stand-in mediation";
  // A hidden callback may come before the reward callback: the result waits this long (unscaled seconds)
  // for the reward before the advert counts as closed early.
  static constexpr float kRewardGraceSeconds = 1.0f;

  // Settings: the platform's SDK key (86 characters) and the two ad units (16 hexadecimal characters).
  std::string sdkKey = "pulsehop-stand-in-sdk-key-000000000000000000000000000000000000000000000000000000000000";
  std::string adUnitIdReward = "5e1f0c2a9b7d4e38";
  std::string AppOpenAdUnitId = "a03c7e91d2b64f50";
  engine::Ref<AdPlatform> platform;
  engine::Ref<AnalyticsService> analytics;

  int retryAttemptReward = 0;
  bool rewardClosedFlag = false;
  bool rewardCompletedFlag = false;
  std::function<void()> rvCompletetd;
  std::function<void()> rvFailed;
  bool appCloseFlag = false;

  void InitAdsSdk();
  void AdImpressionEvent();
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);

  // False, with nothing invoked later, when no rewarded advert is ready; otherwise shows it and later
  // invokes exactly one of the two (either may be empty).
  bool ShowReward(std::function<void()> onCompleted, std::function<void()> onFailed);
  void LoadRewardedAd();
  void InitializeRewardedAds();
  void CheckRewardedVideo();
  bool isAvailableVideo() const;

  void InitAppOpen();
  void ShowAdIfReady();
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void CheckAppOpen();

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo, const AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward, const AdInfo& adInfo);

  // Seconds before the next rewarded load after `attempt` failures in a row: 2, 4, ... 64.
  static float RetryDelaySeconds(int attempt);

 protected:
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnSdkInitialized();
  void OnAppOpenFailedToDisplay(const std::string& adUnitId, const AdError& errorInfo, const AdInfo& adInfo);
  engine::Routine RetryLoad(float delaySeconds);
  // Hands out the result of the rewarded advert on screen, once.
  void DeliverReward(bool completed);

  bool _rewardShowing = false;   // a rewarded advert was shown and its result is not yet delivered
  double _rewardClosedAt = 0.0;  // unscaled seconds since start, when it was hidden
  bool _appOpenShowing = false;
  // An advert of ours was on screen when the application was paused: the resume is its end.
  bool _advertAtPause = false;
};

}  // namespace Ryzo::Scripts::Services
