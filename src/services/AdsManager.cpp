/*
 * Runs rewarded and app-open adverts from platform callbacks, with a check in every frame for
 * results that must wait. InitAdsSdk comes first: it subscribes to readiness, and the ready
 * callback then registers the advert listeners and starts loading. A rewarded show stores the
 * caller's two callbacks and raises _rewardShowing; the hidden and reward callbacks set flags, and
 * CheckRewardedVideo passes the outcome to DeliverReward, which clears that state, calls back and
 * loads the next advert. App-open adverts are tried at readiness and on resume.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "manager/SceneLoader.h"
#include "services/ServiceNotices.h"

namespace Ryzo::Scripts::Services {
namespace {

constexpr int kMaxRetryExponent = 6;

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

}  // namespace

float AdsManager::RetryDelaySeconds(int attempt) {
  // The exponent is capped, not the result: attempt 1 gives 2 seconds, attempt 3 gives 8, and
  // attempts 6 and 60 both give 64.
  return std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, attempt)));
}

void AdsManager::InitAdsSdk() {
  if (!platform) {
    engine::Debug::LogError("AdsManager: no ad platform");
    return;
  }
  platform->onSdkInitialized.AddListener(*this, [this] { OnSdkInitialized(); });
  platform->SetSdkKey(sdkKey);
  platform->InitializeSdk();
  // Subscribing after the start misses nothing, because the platform never calls back inside the
  // call that caused the callback.
  AdImpressionEvent();
}

void AdsManager::AdImpressionEvent() {
  for (int format = 0; format < kAdFormatCount; ++format) {
    // The cast relies on AdFormat running from 0 without gaps and on kAdFormatCount matching it; a
    // new format needs both kept in step.
    platform->onAdRevenuePaid(static_cast<AdFormat>(format))
        .AddListener(*this, [this](const std::string& unit, const AdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  }
}

void AdsManager::OnSdkInitialized() {
  InitializeRewardedAds();
  InitAppOpen();
}

void AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo) {
  if (!analytics) return;
  constexpr std::string_view kName = "ad_impression";
  analytics->LogEvent(kName, {{"ad_platform", std::string(kMediationName)},
                              {"ad_source", adInfo.networkName},
                              {"ad_unit_name", adUnitId},
                              {"ad_format", adInfo.adFormat},
                              {"value", adInfo.revenue},
                              {"currency", std::string("USD")}});
  AnalyticsLogged().Invoke(kName);
}

bool AdsManager::ShowReward(std::function<void()> onCompleted, std::function<void()> onFailed) {
  rewardClosedFlag = false;
  rewardCompletedFlag = false;
  rvCompletetd = std::move(onCompleted);
  rvFailed = std::move(onFailed);
  AdRequested().Invoke(FormatName(AdFormat::Rewarded));
  if (!isAvailableVideo()) {
    engine::Debug::Log("Ad not ready");
    return false;
  }
  engine::Debug::Log("Showing");
  // Raised before the platform is called, since the hidden, reward and display-failure handlers
  // read it to tell whether a result is still owed.
  _rewardShowing = true;
  AdShown().Invoke(FormatName(AdFormat::Rewarded));
  platform->ShowRewardedAd(adUnitIdReward);
  return true;
}

bool AdsManager::isAvailableVideo() const { return platform && platform->IsRewardedAdReady(adUnitIdReward); }

void AdsManager::LoadRewardedAd() {
  if (platform) platform->LoadRewardedAd(adUnitIdReward);
}

void AdsManager::InitializeRewardedAds() {
  platform->onRewardedAdLoaded.AddListener(
      *this, [this](const std::string& unit, const AdInfo& info) { OnRewardedAdLoadedEvent(unit, info); });
  platform->onRewardedAdLoadFailed.AddListener(
      *this, [this](const std::string& unit, const AdError& error) { OnRewardedAdLoadFailedEvent(unit, error); });
  platform->onRewardedAdFailedToDisplay.AddListener(
      *this, [this](const std::string& unit, const AdError& error, const AdInfo& info) {
        OnRewardedAdFailedToDisplayEvent(unit, error, info);
      });
  platform->onRewardedAdHidden.AddListener(
      *this, [this](const std::string& unit, const AdInfo& info) { OnRewardedAdHiddenEvent(unit, info); });
  platform->onRewardedAdReceivedReward.AddListener(
      *this, [this](const std::string& unit, const AdReward& reward, const AdInfo& info) {
        OnRewardedAdReceivedRewardEvent(unit, reward, info);
      });
  LoadRewardedAd();
}

void AdsManager::CheckRewardedVideo() {
  if (!rewardClosedFlag) return;
  // Without a reward, the close is held for the grace period: hidden at 10.0, a check at 10.4
  // returns and one at 11.0 delivers a failure. A recorded reward skips the wait.
  if (!rewardCompletedFlag && Now() - _rewardClosedAt < kRewardGraceSeconds) return;
  DeliverReward(rewardCompletedFlag);
}

void AdsManager::DeliverReward(bool completed) {
  // Clearing the flags first is what keeps delivery to once per show: a later check finds
  // rewardClosedFlag false and returns.
  rewardClosedFlag = false;
  rewardCompletedFlag = false;
  _rewardShowing = false;
  // Taken out first: a listener may ask for the next advert at once.
  const std::function<void()> listener = completed ? std::move(rvCompletetd) : std::move(rvFailed);
  // A moved-from std::function has an unspecified value, and the callback not chosen still holds
  // its captures, so both are emptied.
  rvCompletetd = nullptr;
  rvFailed = nullptr;
  AdResult().Invoke(FormatName(AdFormat::Rewarded), completed);
  if (listener) listener();
  LoadRewardedAd();
}

// A successful load ends the run of failures, so the next failure waits 2 seconds again.
void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) { retryAttemptReward = 0; }

void AdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const AdError&) {
  // Counted before the delay is worked out, so the first failure waits 2 seconds rather than 1.
  ++retryAttemptReward;
  StartCoroutine(RetryLoad(RetryDelaySeconds(retryAttemptReward)));
}

engine::Routine AdsManager::RetryLoad(float delaySeconds) {
  // Unscaled: the game's time stands still while an advert or the consent form is up.
  co_await engine::WaitForSecondsRealtime{delaySeconds};
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError&, const AdInfo&) {
  // The screen that asked was told the advert shows; it must still hear that nothing was earned.
  if (_rewardShowing && !rewardClosedFlag) {
    DeliverReward(false);
    return;
  }
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
  if (_rewardShowing) {
    rewardClosedFlag = true;
    _rewardClosedAt = Now();
    // If the reward came first, this delivers success at once. Otherwise no time has passed yet,
    // and the result is left to the reward callback or to Update.
    CheckRewardedVideo();
  }
  LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdReward&, const AdInfo&) {
  // A reward that arrives once the result has been delivered, such as after the grace period, is
  // ignored because its callbacks are already gone.
  if (!_rewardShowing) return;
  rewardCompletedFlag = true;
  // After the hidden callback the result only waited for this.
  CheckRewardedVideo();
}

void AdsManager::InitAppOpen() {
  platform->onAppOpenAdHidden.AddListener(
      *this, [this](const std::string& unit, const AdInfo& info) { OnAppOpenDismissedEvent(unit, info); });
  platform->onAppOpenAdFailedToDisplay.AddListener(
      *this, [this](const std::string& unit, const AdError& error, const AdInfo& info) {
        OnAppOpenFailedToDisplay(unit, error, info);
      });
  ShowAdIfReady();
}

void AdsManager::ShowAdIfReady() {
  appCloseFlag = false;
  if (!platform || !platform->IsInitialized()) return;
  AdRequested().Invoke(FormatName(AdFormat::AppOpen));
  if (platform->IsAppOpenAdReady(AppOpenAdUnitId)) {
    _appOpenShowing = true;
    AdShown().Invoke(FormatName(AdFormat::AppOpen));
    platform->ShowAppOpenAd(AppOpenAdUnitId);
  } else {
    // An advert requested here is not shown when it arrives; it waits for the next call, such as a
    // later resume.
    platform->LoadAppOpenAd(AppOpenAdUnitId);
  }
}

void AdsManager::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
  appCloseFlag = true;
  _appOpenShowing = false;
  AdResult().Invoke(FormatName(AdFormat::AppOpen), true);
  platform->LoadAppOpenAd(AppOpenAdUnitId);
}

void AdsManager::OnAppOpenFailedToDisplay(const std::string&, const AdError&, const AdInfo&) {
  _appOpenShowing = false;
  AdResult().Invoke(FormatName(AdFormat::AppOpen), false);
  platform->LoadAppOpenAd(AppOpenAdUnitId);
}

void AdsManager::CheckAppOpen() {
  if (!appCloseFlag) return;
  appCloseFlag = false;
  if (platform) platform->LoadAppOpenAd(AppOpenAdUnitId);
}

void AdsManager::Update() {
  // The grace period can run out without any callback to mark it, so the check has to be repeated
  // each frame.
  CheckRewardedVideo();
  CheckAppOpen();
}

void AdsManager::OnApplicationPause(bool paused) {
  if (paused) {
    // Remembered now because the advert's closing callback may clear both flags before the resume
    // is reported.
    _advertAtPause = _rewardShowing || _appOpenShowing;
    return;
  }
  // A full-screen advert pauses the game on a phone; the resume that ends it is no return from elsewhere.
  const bool ownAdvert = _advertAtPause || _rewardShowing || _appOpenShowing;
  _advertAtPause = false;
  // Nor does one break into a run.
  if (ownAdvert || Manager::SceneLoader::IsGameplayPresent()) return;
  ShowAdIfReady();
}

}  // namespace Ryzo::Scripts::Services
