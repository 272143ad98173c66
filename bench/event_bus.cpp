// One emit of a named event to 100 listeners, the way the game's setters announce a change.
// Budget: at most 5 us median in Release.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace {

using Vel_Package::EventID;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;

void EmitToHundredListeners(benchmark::State& state) {
  VelEventManager::StopAllListeners();
  int counter = 0;
  bool ownerAlive = true;
  for (int i = 0; i < 100; ++i) {
    // Half bound to an owner, like the screens' listeners.
    if (i % 2 == 0) {
      VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange, [&counter] { ++counter; });
    } else {
      VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange,
                                      {[&ownerAlive] { return ownerAlive; }, [&counter] { ++counter; }});
    }
  }
  // Other names in the table, so the lookup is not in a one-entry map.
  for (int i = 0; i < 50; ++i) VelEventManager::StartListening("Filler_" + std::to_string(i), [] {});

  int coins = 0;
  for (auto _ : state) {
    VelEventManager::EmitEvent(EventID::GamePref_OnCoinPlayerChange, std::any(++coins));
    benchmark::DoNotOptimize(counter);
  }
  VelEventManager::StopAllListeners();
}
BENCHMARK(EmitToHundredListeners)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
