#pragma once
// The ad network of desktops: rewarded and app-open adverts whose loads and shows follow the scenario,
// on the unscaled game clock, calling back on the main thread in a later frame. An advert shows as the
// full-screen card; a watched rewarded advert earns its reward when the countdown ends, in the order of
// reward and hidden callbacks the scenario names. Every impression pays the revenue of its fill.
// A load while one is loading, ready or showing is ignored, as real networks do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "services/AdPlatform.h"
#include "services/standin/AdCard.h"
#include "services/standin/CallbackQueue.h"
#include "services/standin/StandInScenario.h"

namespace Ryzo::Scripts::Services {

class StandInAdNetwork : public AdPlatform {
 public:
  StandInScenario scenario;

  void SetSdkKey(const std::string& sdkKey) override { _sdkKey = sdkKey; }
  void InitializeSdk() override;
  bool IsInitialized() const override { return _initialized; }

  void LoadRewardedAd(const std::string& adUnitId) override { Load(_rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override { return IsReady(_rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) override { Show(_rewarded, adUnitId); }

  void LoadAppOpenAd(const std::string& adUnitId) override { Load(_appOpen, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) const override { return IsReady(_appOpen, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId) override { Show(_appOpen, adUnitId); }

  // No banner is ever shown; the requests are counted.
  void HideBanner() override { ++_bannerHideRequests; }
  int bannerHideRequests() const { return _bannerHideRequests; }

  // Loads taken on for a format (ignored duplicates not counted).
  int LoadsStarted(AdFormat format) const;
  AdCard* Card() const { return _card.Get(); }

 protected:
  void Awake() override;
  void Update() override { _queue.RunDue(); }

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Slot {
    AdFormat format;
    const char* formatLabel;  // AdInfo::adFormat
    State state = State::Idle;
    std::string unit;
    std::size_t loadsStarted = 0;
    std::size_t showsStarted = 0;
    LoadOutcome fill;
  };

  const FormatScenario& ScenarioOf(const Slot& slot) const;
  AdInfo InfoOf(const Slot& slot) const;
  void Load(Slot& slot, const std::string& unit);
  void FinishLoad(Slot& slot, const LoadOutcome& outcome);
  bool IsReady(const Slot& slot, const std::string& unit) const;
  void Show(Slot& slot, const std::string& unit);
  void FailDisplay(Slot& slot, const AdError& error);
  // The advert on screen ends: watched to its end or closed before.
  void EndShow(bool watched);

  Slot _rewarded{AdFormat::Rewarded, "REWARDED"};
  Slot _appOpen{AdFormat::AppOpen, "APPOPEN"};
  Slot* _showing = nullptr;
  std::uint64_t _showSerial = 0;  // tells a scripted early close which show it was meant for
  std::string _sdkKey;
  bool _initialized = false;
  bool _initializing = false;
  int _bannerHideRequests = 0;
  CallbackQueue _queue;
  engine::Ref<AdCard> _card;
};

}  // namespace Ryzo::Scripts::Services
