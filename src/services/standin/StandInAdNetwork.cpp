/*
 * Plays an ad network from a scenario, with one slot for rewarded and one for app-open adverts. A
 * slot goes from Idle through Loading, Ready and Showing back to Idle. Load results, show starts
 * and display failures reach listeners through _queue, while EndShow reports the end of a show
 * directly. One advert shows at a time, and _showing points to its slot. No load starts until
 * InitializeSdk has completed.
 */
#include "services/standin/StandInAdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Ryzo::Scripts::Services {
namespace {

const AdError kNoFill{204, "No Fill"};
const AdError kNetworkError{-1, "Stand-in network error"};
const AdError kNotInitialized{-5601, "SDK not initialized"};
const AdError kNotReady{-24, "Ad not ready"};
const AdError kDisplayFailed{-4205, "Ad display failed"};

// The entry for the next use of a list; its last entry repeats.
template <class T>
const T& Next(const std::vector<T>& list, std::size_t& used) {
  // A list of three gives entries 0, 1, 2, then 2 again, while used goes on counting. The list
  // needs at least one entry, since size() - 1 wraps round at 0.
  return list[std::min(used++, list.size() - 1)];
}

}  // namespace

void StandInAdNetwork::Awake() {
  _card = &AdCard::Create(transform());
  _card->onFinished.AddListener(*this, [this] { EndShow(true); });
  _card->onClosed.AddListener(*this, [this] { EndShow(false); });
  _card->onClicked.AddListener(*this, [this] {
    if (_showing == &_rewarded) onRewardedAdClicked.Invoke(_rewarded.unit, InfoOf(_rewarded));
  });
}

void StandInAdNetwork::InitializeSdk() {
  // A repeated call, while the start is queued or after it, does not queue a second
  // onSdkInitialized.
  if (_initialized || _initializing) return;
  if (_sdkKey.empty()) {
    engine::Debug::LogError("Stand-in ad network: no SDK key, not initialised");
    return;
  }
  _initializing = true;
  _queue.Post(0.0f, [this] {
    _initializing = false;
    _initialized = true;
    onSdkInitialized.Invoke();
  });
}

int StandInAdNetwork::LoadsStarted(AdFormat format) const {
  return static_cast<int>(format == AdFormat::Rewarded ? _rewarded.loadsStarted : _appOpen.loadsStarted);
}

const FormatScenario& StandInAdNetwork::ScenarioOf(const Slot& slot) const {
  return slot.format == AdFormat::Rewarded ? scenario.rewarded : scenario.appOpen;
}

AdInfo StandInAdNetwork::InfoOf(const Slot& slot) const {
  return {.adUnitIdentifier = slot.unit,
          .adFormat = slot.formatLabel,
          .networkName = slot.fill.network,
          .revenue = slot.fill.revenue};
}

void StandInAdNetwork::Load(Slot& slot, const std::string& unit) {
  if (!_initialized) {
    // Only a rewarded load reports this failure; an app-open one returns without an event. The
    // slot stays Idle, so a later load can start.
    if (slot.format == AdFormat::Rewarded)
      _queue.Post(0.0f, [this, unit] { onRewardedAdLoadFailed.Invoke(unit, kNotInitialized); });
    return;
  }
  // A slot holds one advert, so a load during Loading, Ready or Showing is ignored without an
  // event.
  if (slot.state != State::Idle) return;
  slot.unit = unit;
  slot.state = State::Loading;
  const LoadOutcome outcome = Next(ScenarioOf(slot).loads, slot.loadsStarted);
  _queue.Post(outcome.afterSeconds, [this, &slot, outcome] { FinishLoad(slot, outcome); });
}

void StandInAdNetwork::FinishLoad(Slot& slot, const LoadOutcome& outcome) {
  if (slot.state != State::Loading) return;
  const bool rewarded = slot.format == AdFormat::Rewarded;
  if (outcome.kind == LoadOutcome::Kind::Fill) {
    // Kept after the show too, because EndShow still reads the network and revenue through InfoOf.
    slot.fill = outcome;
    slot.state = State::Ready;
    if (rewarded) onRewardedAdLoaded.Invoke(slot.unit, InfoOf(slot));
    return;
  }
  // Idle before the event, so a listener can call Load again from inside it.
  slot.state = State::Idle;
  if (rewarded)
    onRewardedAdLoadFailed.Invoke(slot.unit, outcome.kind == LoadOutcome::Kind::NoFill ? kNoFill : kNetworkError);
}

bool StandInAdNetwork::IsReady(const Slot& slot, const std::string& unit) const {
  return slot.state == State::Ready && slot.unit == unit;
}

void StandInAdNetwork::Show(Slot& slot, const std::string& unit) {
  // A refused show leaves the slot unchanged and uses up no entry of the scenario's shows.
  if (!IsReady(slot, unit) || _showing) {
    _queue.Post(0.0f, [this, &slot] { FailDisplay(slot, kNotReady); });
    return;
  }
  const FormatScenario& format = ScenarioOf(slot);
  const ShowOutcome outcome = Next(format.shows, slot.showsStarted);
  if (outcome == ShowOutcome::DisplayFailure) {
    slot.state = State::Idle;  // the fill is spent
    _queue.Post(0.0f, [this, &slot] { FailDisplay(slot, kDisplayFailed); });
    return;
  }
  slot.state = State::Showing;
  _showing = &slot;
  // Ties the early close below to this show. The first show gets 1 and its end raises the count to
  // 2, so the next show gets 3 and a leftover call holding 1 does nothing.
  const std::uint64_t serial = ++_showSerial;
  _card->Show(format.advertSeconds, slot.fill.network);
  // Taken now, so the queued notices describe this show even if the slot has changed by then.
  const AdInfo info = InfoOf(slot);
  _queue.Post(0.0f, [this, &slot, info] {
    if (slot.format == AdFormat::Rewarded) onRewardedAdDisplayed.Invoke(info.adUnitIdentifier, info);
    onAdRevenuePaid(slot.format).Invoke(info.adUnitIdentifier, info);
  });
  if (outcome == ShowOutcome::ClosedEarly) {
    // Closes halfway: an advert of 10 seconds ends after 5, as unwatched.
    _queue.Post(format.advertSeconds * 0.5f, [this, serial] {
      if (serial == _showSerial && _showing) EndShow(false);
    });
  }
}

void StandInAdNetwork::FailDisplay(Slot& slot, const AdError& error) {
  const AdInfo info = InfoOf(slot);
  if (slot.format == AdFormat::Rewarded) {
    onRewardedAdFailedToDisplay.Invoke(slot.unit, error, info);
  } else {
    onAppOpenAdFailedToDisplay.Invoke(slot.unit, error, info);
  }
}

void StandInAdNetwork::EndShow(bool watched) {
  if (!_showing) return;
  Slot& slot = *_showing;
  // Cleared, with the slot set Idle, before listeners run: a second end of this show returns at
  // the top, and a listener can load the slot again.
  _showing = nullptr;
  ++_showSerial;
  slot.state = State::Idle;
  _card->Hide();
  const AdInfo info = InfoOf(slot);
  if (slot.format == AdFormat::AppOpen) {
    onAppOpenAdHidden.Invoke(slot.unit, info);
    return;
  }
  const auto reward = [this, info] { onRewardedAdReceivedReward.Invoke(info.adUnitIdentifier, AdReward{}, info); };
  if (!watched) {
    onRewardedAdHidden.Invoke(slot.unit, info);
  } else if (scenario.rewarded.rewardOrder == RewardOrder::RewardFirst) {
    reward();
    onRewardedAdHidden.Invoke(slot.unit, info);
  } else {
    onRewardedAdHidden.Invoke(slot.unit, info);
    // In this order the reward comes in a later frame than the hidden event, so a listener must
    // not take hidden to mean there is no reward.
    _queue.Post(0.0f, reward);
  }
}

}  // namespace Ryzo::Scripts::Services
