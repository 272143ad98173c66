// One emit of a named event to 100 listeners, the way the game's setters announce a change.
// Budget: at most 5 us median in Release.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"

#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace {

using Vel_Package::EventID;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;

class CoinLabel : public engine::Component {
 public:
  int updates = 0;
  void OnCoinChange() { ++updates; }
};

void EmitToHundredListeners(benchmark::State& state) {
  engine::Application app;
  VelEventManager::StopAllListeners();
  int counter = 0;
  std::vector<CoinLabel*> labels;
  for (int i = 0; i < 100; ++i) {
    // Most bound to a screen component, like the game's listeners; a few free functions.
    if (i % 10 == 0) {
      VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange, [&counter] { ++counter; });
    } else {
      auto& label = engine::SceneObject::Create("Label " + std::to_string(i)).AddComponent<CoinLabel>();
      VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange, {&label, &CoinLabel::OnCoinChange});
      labels.push_back(&label);
    }
  }
  // Other names in the table, so the lookup is not in a one-entry map.
  for (int i = 0; i < 50; ++i) VelEventManager::StartListening("Filler_" + std::to_string(i), [] {});

  int coins = 0;
  for (auto _ : state) {
    VelEventManager::EmitEvent(EventID::GamePref_OnCoinPlayerChange, std::any(++coins));
    benchmark::DoNotOptimize(counter);
    benchmark::DoNotOptimize(labels.front()->updates);
  }
  VelEventManager::StopAllListeners();
}
BENCHMARK(EmitToHundredListeners)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
