// Any beat-map text, large ones included, is either refused by the check in a few lines or builds a level
// whose laid-out tiles all lie in the tiles' range, without crashing, hanging or undefined behaviour.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/PlatformRandom.h"
#include "levels/BeatMapCheck.h"
#include "levels/HopMusicData.h"
#include "levels/TileSwitchParam.h"
#include "toolkit/random/Random.h"

namespace {

using namespace Ryzo::Scripts::Levels;

const TileSwitchParam& Param() {
  static const TileSwitchParam param = [] {
    std::string error;
    auto loaded = TileSwitchParam::Load(std::string(PH_SOURCE_ASSETS) + "/TileSwitchParam.json", error);
    if (!loaded) {
      std::fprintf(stderr, "fuzz_levels: %s\n", error.c_str());
      std::abort();
    }
    return *loaded;
  }();
  return param;
}

void LayOut(const std::shared_ptr<const OnsetRawData>& raw, float freeTime, std::uint64_t seed) {
  Vel_Package::Random::Seed(seed);
  engine::PlatformRandom::Seed(~seed);
  HopMusicData level(raw);
  level.GenerateLayout(Param(), freeTime);
  for (const auto& tile : level.DataTiles()) {
    if (!std::isfinite(tile.xPosition)) __builtin_trap();
    if (tile.timestamp > freeTime && std::abs(tile.xPosition) > 1) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  auto read = BeatMapCheck::Read(text, problems);
  if (!read) {
    // A refusal says why, in a few lines.
    if (problems.empty() || problems.size() > BeatMapCheck::kMostProblems) __builtin_trap();
    return 0;
  }
  const auto raw = std::make_shared<const OnsetRawData>(std::move(*read));
  // A run from the start, and a revived run that starts in the middle of the song.
  LayOut(raw, 1, size);
  const auto tiles = HopMusicData::TilesFrom(*raw);
  LayOut(raw, tiles[tiles.size() / 2].timestamp, size * 31 + 7);
  return 0;
}
