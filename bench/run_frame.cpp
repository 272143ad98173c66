// One frame of a run: every per-frame and after-update step of the whole arena (clock, timeline, steering,
// hops, tiles, decorations, colours, camera), null drawing, over a whole run of the busiest built-in song
// played by the perfect bot. Reports the median and the worst frame; budgets 50 us and 500 us.
// Beside the wall-clock figures it reports the worst frame in this thread's own CPU time and which frame
// that was: on a busy machine a frame the scheduler pre-empts looks long on the wall clock alone (one
// 4 ms tick), while the colour changes, when every tile in view cross-fades, are the heaviest real work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/storage/Resources.h"
#include "gameplay/main/HopController.h"
#include "scenes/GameplaySceneRun.h"

namespace {

// CPU time this thread has used, in microseconds.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The built-in song with the most tiles.
constexpr const char* kBusiestSong = "Glass Horizon - Voltmere";

void BM_RunFrame(benchmark::State& state) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
  std::vector<double> frames;
  double worstCpu = 0;
  long worstCpuFrame = -1;
  for (auto _ : state) {
    state.PauseTiming();
    Ryzo::Scripts::Scenes::GameplaySceneRun run(
        {.songID = kBusiestSong,
         .theme = static_cast<Ryzo::Scripts::Manager::MapType>(state.range(0)),
         .seed = 42});
    std::string error;
    if (!run.Prepare(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    bool more = true;
    for (long frame = 0; more; ++frame) {
      const double cpuStart = ThreadMicroseconds();
      const auto start = std::chrono::steady_clock::now();
      more = run.Step();
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      if (const double cpu = ThreadMicroseconds() - cpuStart; cpu > worstCpu) {
        worstCpu = cpu;
        worstCpuFrame = frame;
      }
    }
    if (run.Result().state != "finished") state.SkipWithError("the bot did not finish the song");
  }
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["median_us"] = frames[frames.size() / 2];
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
  state.counters["worst_us"] = frames.back();
  state.counters["worst_cpu_us"] = worstCpu;
  state.counters["worst_cpu_frame"] = static_cast<double>(worstCpuFrame);
}
BENCHMARK(BM_RunFrame)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
