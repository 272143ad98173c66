// The song build as the build runs it: every recipe arranged, synthesized, mastered and encoded (full song
// and demo), on a fixed number of threads. Budget: all songs within 20 s on two cores.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Composer.h"
#include "Recipe.h"
#include "Score.h"

namespace {

namespace fs = std::filesystem;

void BM_ComposeAllSongs(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / "pulsehop-bench-compose";
  compose::ComposeOptions options{.recipes = fs::path(PH_SOURCE_ASSETS) / "recipes",
                                  .songs = fs::path(PH_SOURCE_ASSETS) / "Songs",
                                  .music = out / "Music",
                                  .content = out / "content",
                                  .jobs = static_cast<unsigned>(state.range(0)),
                                  .quiet = true};
  for (auto _ : state) {
    if (compose::ComposeAll(options) != 0) state.SkipWithError("composing failed");
  }
  fs::remove_all(out);
}
BENCHMARK(BM_ComposeAllSongs)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// One song's arrangement alone: the part that must stay negligible next to synthesis.
void BM_ArrangeOneSong(benchmark::State& state) {
  auto recipe = compose::LoadRecipe(fs::path(PH_SOURCE_ASSETS) / "recipes" / "Neon Tidal - Kestrel Bloom.json");
  for (auto _ : state) benchmark::DoNotOptimize(compose::Arrange(*recipe.value));
}
BENCHMARK(BM_ArrangeOneSong)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
