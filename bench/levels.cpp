// A five-minute song at 150 BPM: 1,500 onsets and 200 switches, read and built into a laid-out level; and
// the lateral layout alone on 1,500 to 150,000 tiles of the same pattern, which has to stay linear.
// Budget: 150,000 tiles laid out in 25 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"
#include "levels/TileSwitchParam.h"
#include "toolkit/random/Random.h"

namespace {

using namespace Ryzo::Scripts::Levels;

std::string Number(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  return buffer;
}

// Phrases of eight onsets with one spacing each (0.1 to 0.3 s, 0.2 s on average), so the level has the
// steady stretches that get crossing patterns; a switch every 7.5 onsets.
std::string SongText(int onsets) {
  const double gaps[] = {0.2, 0.1, 0.3, 0.2, 0.4, 0.2, 0.1, 0.1};
  std::string tiles, switches, decors;
  double time = 0;
  int switchCount = 0;
  // Appends "value,value,..." rows; plain appends keep GCC's string warnings quiet.
  const auto add = [](std::string& list, std::initializer_list<std::string> values) {
    for (const auto& value : values) {
      if (!list.empty()) list += ',';
      list += value;
    }
  };
  for (int i = 0; i < onsets; ++i) {
    time += gaps[(i / 8) % 8];
    add(tiles, {Number(time), std::to_string(i % 37 == 0), std::to_string(i % 64 == 0), std::to_string(i % 91 == 0)});
    if (i % 15 == 3 || i % 15 == 11) {
      add(switches, {Number(time), std::to_string((switchCount % 5) % 3)});
      ++switchCount;
    }
    if (i % 5 == 0) add(decors, {Number(time), std::to_string(i % 2)});
  }
  return "150|0.35|300|Benchmark+Song|Pulsehop|Tile#timestamp,action,colorChange,dropBeat#" + tiles +
         "&Switch#timestamp,type#" + switches + "&Decor#timestamp,side#" + decors +
         "&High Light Range#timestamp,length#30,8,120,16,240,8" +
         "&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.4,1,0.4," + Number(time - 1) + ",1";
}

const std::string& SongText() {
  static const std::string text = SongText(1500);
  return text;
}

const TileSwitchParam& Param() {
  static const TileSwitchParam param = [] {
    std::string error;
    auto loaded = TileSwitchParam::Load(std::string(PH_SOURCE_ASSETS) + "/TileSwitchParam.json", error);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return *loaded;
  }();
  return param;
}

void BM_ReadBeatMap(benchmark::State& state) {
  const std::string& text = SongText();
  for (auto _ : state) benchmark::DoNotOptimize(OnsetRawData::FromText(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadBeatMap)->Unit(benchmark::kMicrosecond);

// What a run's set-up does: read, build the records, run the four layout stages.
void BM_ReadBuildAndLayOut(benchmark::State& state) {
  const std::string& text = SongText();
  const TileSwitchParam& param = Param();
  Vel_Package::Random::Seed(1);
  std::size_t switches = 0;
  for (auto _ : state) {
    auto raw = std::make_shared<const OnsetRawData>(*OnsetRawData::FromText(text));
    HopMusicData level(raw);
    level.GenerateLayout(param, 1);
    switches = level.DataSwitchGroups().size();
    benchmark::DoNotOptimize(level.DataTiles().data());
  }
  state.counters["tiles"] = 1501;
  state.counters["switchGroups"] = static_cast<double>(switches);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadBuildAndLayOut)->Unit(benchmark::kMicrosecond);

// The four layout stages alone on a level of state.range(0) onsets, built once; each pass lays out a
// fresh copy of it (the copy is not timed).
void BM_LayOut(benchmark::State& state) {
  const auto onsets = static_cast<int>(state.range(0));
  const TileSwitchParam& param = Param();
  const HopMusicData built(std::make_shared<const OnsetRawData>(*OnsetRawData::FromText(SongText(onsets))));
  Vel_Package::Random::Seed(1);
  for (auto _ : state) {
    state.PauseTiming();
    HopMusicData level = built;
    state.ResumeTiming();
    level.GenerateLayout(param, 1);
    benchmark::DoNotOptimize(level.DataTiles().data());
  }
  state.counters["tiles"] = static_cast<double>(built.DataTiles().size());
}
BENCHMARK(BM_LayOut)->Arg(1500)->Arg(15000)->Arg(150000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
