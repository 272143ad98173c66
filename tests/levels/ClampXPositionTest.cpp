// The clamping stage against the straightforward way of doing it, where every move and mirror rewrites
// all later tiles at once: same draws, same patterns, same positions, on the shipped songs and on
// random maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/FuncMusicData.h"
#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"
#include "levels/TileSwitchParam.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Levels {
namespace {

// Stage 4 as the layout describes it, one whole pass over the later tiles per move: quadratic, kept
// here only as the yardstick.
class ReferenceClamp {
 public:
  explicit ReferenceClamp(std::vector<float> xs) : x(std::move(xs)) {}

  void Run(const std::vector<float>& timestamps, float freeTime, float range,
           const HopMusicData::FlipClampedIndexes& patterns) {
    const auto count = static_cast<int>(x.size());
    std::vector<char> kind(x.size(), 0);
    for (int i : patterns.midSetMid) kind[static_cast<std::size_t>(i)] = 3;
    for (int i : patterns.sideSetMid) kind[static_cast<std::size_t>(i)] = 2;
    for (int i : patterns.flipClamped) kind[static_cast<std::size_t>(i)] = 1;
    x[0] = std::clamp(x[0], -range, range);
    int index = 1;
    while (index < count) {
      const auto at = static_cast<std::size_t>(index);
      if (timestamps[at] > freeTime && kind[at] != 0) {
        if (kind[at] == 1) {
          FlipClamped(index);
          index += 3;
        } else if (kind[at] == 2) {
          std::fill_n(x.begin() + index, 4, 0.0f);
          index += 4;
        } else {
          std::fill_n(x.begin() + index, 2, 0.0f);
          index += 2;
        }
        continue;
      }
      if (x[at] < -range || x[at] > range) {
        if (x[at] < -1.01f * range || x[at] > 1.01f * range)
          Fold(index - 1, range);
        else
          MoveTo(index, x[at] < 0 ? -range : range);
      }
      index += 1;
    }
  }

  std::vector<float> x;

 private:
  void Move(int index, float move) {
    for (auto k = static_cast<std::size_t>(index) + 1; k < x.size(); ++k) x[k] += move;
  }
  void Mirror(int index) {
    const float pivot = x[static_cast<std::size_t>(index)];
    for (auto k = static_cast<std::size_t>(index) + 1; k < x.size(); ++k) x[k] = 2 * pivot - x[k];
  }
  void MoveTo(int index, float value) {
    Move(index - 1, value - x[static_cast<std::size_t>(index)]);
    x[static_cast<std::size_t>(index)] = value;
  }
  void FlipClamped(int i) {
    const auto at = static_cast<std::size_t>(i);
    // The three tiles land exactly on edge, middle and opposite edge, whatever the subtractions round to.
    const float side = x[at] >= 0 ? 1.0f : -1.0f;
    MoveTo(i, side);
    MoveTo(i + 1, 0);
    MoveTo(i + 2, -side);
    Mirror(i + 2);
  }
  void Fold(int i, float range) {
    const auto at = static_cast<std::size_t>(i);
    const float x0 = x[at], x1 = x[at + 1];
    const float mirrored = 2 * x0 - x1;
    const float edge = x0 >= 0 ? -range : range;
    if (x0 >= 0 ? x1 < -range : x1 > range) {
      MoveTo(i + 1, edge);
    } else {
      Mirror(i);
      if (x0 >= 0 ? mirrored < -range : mirrored > range) MoveTo(i + 1, edge);
    }
  }
};

const TileSwitchParam& Param() {
  static const TileSwitchParam param = [] {
    std::string error;
    auto loaded = TileSwitchParam::Load(std::string(PH_SOURCE_ASSETS) + "/TileSwitchParam.json", error);
    EXPECT_TRUE(loaded) << error;
    return loaded.value_or(TileSwitchParam{});
  }();
  return param;
}

// The walk hands each tile its pending moves in one sum where the reference adds them one at a time, so
// the two round differently in the last bits (a few 1e-7 on the shipped songs, about 1e-5 where random
// paths run hundreds of units out before folding). A different decision anywhere (a fold, a push onto the
// edge, a pattern's side) would move whole stretches of path by far more than this.
constexpr float kTolerance = 1e-4f;

// Lays out a level with one seed both ways, from the same first three stages and the same patterns.
void CompareWithReference(HopMusicData level, std::uint64_t seed, float freeTime, const std::string& what) {
  const TileSwitchParam& param = Param();
  Vel_Package::Random::Seed(seed);
  level.UpdateSwitches(param.crossDirectionRatio, param.straightDirectionRatio);
  level.RandomCrossSwitch(param.speed, param.sameDirectionRatio);
  level.ApplySwitch(freeTime, param.backBone.speed, param.minSwitchDistance, param.tileNoiseXDistance);
  std::vector<float> timestamps, before;
  for (const auto& tile : level.DataTiles()) {
    timestamps.push_back(tile.timestamp);
    before.push_back(tile.xPosition);
  }
  const auto groups =
      FuncMusicData::GroupFilter(FuncMusicData::Grouping(timestamps), timestamps, level.RawData()->BeatDuration(), 2);
  const auto patterns = level.CalculateFlipClampedIndex(groups);

  ReferenceClamp reference(before);
  reference.Run(timestamps, freeTime, 1, patterns);
  level.ClampXPosition(freeTime, 1, patterns.flipClamped, patterns.sideSetMid, patterns.midSetMid);

  for (std::size_t k = 0; k < timestamps.size(); ++k) {
    const float got = level.DataTiles()[k].xPosition;
    if (std::abs(got - reference.x[k]) > kTolerance) {
      ADD_FAILURE() << what << " seed " << seed << ": tile " << k << " at " << got << ", the reference has "
                    << reference.x[k];
      return;
    }
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ClampXPosition, MatchesTheReferenceOnEveryShippedSong) {
  int songs = 0;
  for (const char* folder : {PH_SOURCE_ASSETS "/Music", PH_BUILD_ASSETS "/Music"}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".txt") continue;
      const auto raw = OnsetRawData::FromText(ReadFile(entry.path()));
      ASSERT_TRUE(raw) << entry.path();
      const HopMusicData level(std::make_shared<const OnsetRawData>(*raw));
      ++songs;
      // A fresh run and a revived one part-way in.
      for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        CompareWithReference(level, seed, 1, entry.path().filename().string());
        CompareWithReference(level, seed, 31, entry.path().filename().string());
      }
    }
  }
  EXPECT_GT(songs, 0) << "no built-in songs found";
}

// Random maps: onsets in phrases of one spacing (so crossing patterns come), switches of every type at
// random onsets, and spacings wide enough that paths run far out and fold back many times.
std::string RandomMapText(std::uint64_t seed, int onsets) {
  Vel_Package::Random::Seed(seed);
  const float beat = 60.0f / Vel_Package::Random::Range(90.0f, 180.0f);
  std::ostringstream tiles, switches;
  float time = 0, spacing = beat;
  bool firstSwitch = true;
  for (int i = 0; i < onsets; ++i) {
    if (i % 8 == 0) spacing = beat * std::array{0.5f, 1.0f, 1.0f, 2.0f, 0.75f}[Vel_Package::Random::Range(0, 5)];
    time += spacing;
    tiles << (i ? "," : "") << time << ",0,0,0";
    if (i > 0 && Vel_Package::Random::Range(0, 5) == 0) {
      switches << (firstSwitch ? "" : ",") << time << "," << Vel_Package::Random::Range(0, 4);
      firstSwitch = false;
    }
  }
  std::ostringstream map;
  map << 60.0f / beat << "|0|" << time + 1 << "|Random|Tests|Tile#timestamp,action,colorChange,dropBeat#" << tiles.str()
      << "&Switch#timestamp,type#" << (firstSwitch ? "1,0" : switches.str())
      << "&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0,1,0," << time << ",0";
  return map.str();
}

TEST(ClampXPosition, MatchesTheReferenceOnRandomMaps) {
  for (std::uint64_t map = 1; map <= 60; ++map) {
    const auto raw = OnsetRawData::FromText(RandomMapText(map, map % 3 == 0 ? 3000 : 300));
    ASSERT_TRUE(raw) << "map " << map;
    const HopMusicData level(std::make_shared<const OnsetRawData>(*raw));
    for (std::uint64_t seed = 1; seed <= 5; ++seed)
      CompareWithReference(level, map * 100 + seed, 1, "map " + std::to_string(map));
  }
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
