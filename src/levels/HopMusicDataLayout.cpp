// The first three layout stages of HopMusicData: switch replacement, switch speeds and switch
// application, and the weighted range tables they draw from.
#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "levels/HopMusicData.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Levels {
namespace {

using Vel_Package::FuncMath;
using Vel_Package::Random;
using RandomRange = HopMusicData::BladeAutoGenerate::RandomRange;

// Zero counts as positive, so a switch that follows a standstill still has a direction to keep or
// reverse.
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// +1 for an integer draw of 0, else -1.
float RandomSign() { return Random::Range(0, 2) == 0 ? 1.0f : -1.0f; }

Vel_Package::FrequencyArray<RandomRange> SpeedTable(std::span<const SwitchSpeed> speeds) {
  std::vector<RandomRange> ranges;
  ranges.reserve(speeds.size());
  for (const auto& s : speeds)
    ranges.push_back({.range = {s.speed - s.noiseRange, s.speed + s.noiseRange}, .ratio = s.randomRatio});
  return HopMusicData::BladeAutoGenerate::GetRandom(ranges);
}

// Redraws until the value is not exactly 0. A negative draw passes, and it then reverses the
// direction the caller multiplies it with.
float NonZeroDraw(Vel_Package::FrequencyArray<RandomRange>& table) {
  // The asset loader refuses tables that cannot give a nonzero speed, so this ends at once in practice.
  for (int attempt = 0; attempt < 100000; ++attempt)
    if (const float magnitude = table.GetRandomValue().New(); magnitude != 0) return magnitude;
  PH_ASSERT(false, "the speed table never gives a nonzero speed");
  return 0;
}

}  // namespace

float RandomRange::New() const { return range.x + (range.y - range.x) * Random::Range(0.0f, 1.0f); }

// Both ends are blended separately before the draw: with range 0 to 2, range2 4 to 10 and percent
// 0.5, the result is uniform between 2 and 6.
float RandomRange::New(float percent) const {
  const float lo = FuncMath::Lerp(range.x, range2.x, percent);
  const float hi = FuncMath::Lerp(range.y, range2.y, percent);
  return lo + (hi - lo) * Random::Range(0.0f, 1.0f);
}

Vel_Package::FrequencyArray<RandomRange> HopMusicData::BladeAutoGenerate::GetRandom(
    std::span<const RandomRange> ranges) {
  std::vector<Vel_Package::FrequencyArray<RandomRange>::Element> elements;
  elements.reserve(ranges.size());
  for (const auto& r : ranges) elements.push_back({r.ratio, r});
  return Vel_Package::FrequencyArray<RandomRange>(std::move(elements));
}

// The order matters: the first stage retypes and removes switches, the second chains speeds along
// the switches that are left, the third turns those speeds into tile positions, and the last folds
// the positions into -1 .. 1.
void HopMusicData::GenerateLayout(const TileSwitchParam& param, float freeTime) {
  UpdateSwitches(param.crossDirectionRatio, param.straightDirectionRatio);
  RandomCrossSwitch(param.speed, param.sameDirectionRatio);
  ApplySwitch(freeTime, param.backBone.speed, param.minSwitchDistance, param.tileNoiseXDistance);
  ClampXPosition(freeTime, 1);
}

std::vector<HopMusicData::SwitchGroup> HopMusicData::GetSwitchByBeatDuration(std::span<const SwitchGroup> groups,
                                                                             float beatDuration, int type) const {
  std::vector<SwitchGroup> selected;
  for (const auto& group : groups) {
    const Switch& first = _dataSwitches.at(static_cast<std::size_t>(group.fromIndex));
    // The difference of inclusive indexes must be at least 3, so a group needs four switches or
    // more. Only its first switch is tested for type and beat.
    if (first.type != type || group.toIndex - group.fromIndex < 3) continue;
    // The tolerance is relative: with beatDuration 0.5, a D value strictly between 0.425 and 0.575
    // passes.
    if (std::abs(1 - D(first.tileIndex - 1) / beatDuration) < 0.15f) selected.push_back(group);
  }
  return selected;
}

void HopMusicData::UpdateSwitches(const SwitchReplace& crossDirectionRatio,
                                  const SwitchReplace& straightDirectionRatio) {
  const auto groups = GetSwitchByBeatDuration(_dataSwitchGroups, BeatDuration(), 0);
  const int kinds[] = {0, 1, 2};  // none, cross, straight
  // "None" gets the weight the two ratios leave over: 0.3 for cross and 0.2 for straight leave
  // 0.5. The ratios should therefore not add up to more than 1.
  const float weights[] = {1 - crossDirectionRatio.ratio - straightDirectionRatio.ratio, crossDirectionRatio.ratio,
                           straightDirectionRatio.ratio};
  Vel_Package::FrequencyArray<int> switchValues{std::span<const int>(kinds), std::span<const float>(weights)};
  // Group indexes refer to the list as it stands now, so the walks only set flags and the list is
  // compacted once, after the last group. Erasing during a walk would shift the switches of later
  // groups.
  std::vector<char> removed(_dataSwitches.size(), 0);
  for (const auto& group : groups)
    UpdateSwitches(group.fromIndex, group.toIndex, switchValues, crossDirectionRatio, straightDirectionRatio, removed);
  std::vector<Switch> kept;
  kept.reserve(_dataSwitches.size());
  for (std::size_t i = 0; i < _dataSwitches.size(); ++i)
    if (!removed[i]) kept.push_back(_dataSwitches[i]);
  _dataSwitches = std::move(kept);
}

// Walks the group from switch to switch, drawing a kind at each one it lands on. A cross or
// straight draw sets the type of that switch and absorbs up to n followers, which are then skipped
// without a draw of their own.
void HopMusicData::UpdateSwitches(int fromIndex, int toIndex, Vel_Package::FrequencyArray<int>& switchValues,
                                  const SwitchReplace& crossDirectionRatio, const SwitchReplace& straightDirectionRatio,
                                  std::vector<char>& removed) {
  PH_ASSERT(fromIndex >= 0 && static_cast<std::size_t>(toIndex) < _dataSwitches.size() &&
                removed.size() == _dataSwitches.size(),
            "switch group past the switch list");
  int i = fromIndex;
  while (i <= toIndex) {
    const int kind = switchValues.GetRandomValue();
    int n = 0;
    auto& current = _dataSwitches[static_cast<std::size_t>(i)];
    if (kind == 1) {
      current.type = 0;
      n = crossDirectionRatio.New();
    } else if (kind == 2) {
      current.type = 1;
      n = straightDirectionRatio.New();
    }
    if ((kind == 1 || kind == 2) && n > 0 && i < toIndex) {
      // Absorption stops at the end of the group. In a group 4 to 9, n = 3 at switch 4 flags 5, 6
      // and 7 and goes on at 8; n = 3 there flags only 9.
      const int k = std::min(n, toIndex - i);
      for (int j = i + 1; j <= i + k; ++j) removed[static_cast<std::size_t>(j)] = 1;
      i += k + 1;
    } else {
      i += 1;
    }
  }
}

// Sets speeds front to back, because each direction is taken relative to the speed just given to
// the switch before. A sameDirectionRatio of 0.3 keeps the direction about three times in ten and
// reverses it otherwise.
void HopMusicData::RandomCrossSwitch(std::span<const SwitchSpeed> speeds, float sameDirectionRatio) {
  auto table = SpeedTable(speeds);
  for (std::size_t i = 0; i < _dataSwitches.size(); ++i) {
    const bool same = FuncMath::IsBetween(Random::Range(0.0f, 1.0f), 0, sameDirectionRatio);
    float direction = 0, magnitude = 0;
    if (i == 0) {
      direction = RandomSign();
      magnitude = NonZeroDraw(table);
    } else {
      const Switch& previous = _dataSwitches[i - 1];
      direction = Sign(previous.speed);
      // After a plain switch a standstill is allowed; after any other the path has to move on.
      magnitude = previous.type == 0 ? table.GetRandomValue().New() : NonZeroDraw(table);
    }
    _dataSwitches[i].speed = (same ? direction : -direction) * magnitude;
  }
}

void HopMusicData::ApplySwitch(float freeTime, std::span<const SwitchSpeed> backboneSpeeds, float minSwitchDistance,
                               float noiseX) {
  auto table = SpeedTable(backboneSpeeds);
  const float sign = RandomSign();
  // Drawn once and shared by every switch, so the whole path drifts to one side at one rate.
  const float backbone = sign * table.GetRandomValue().New();
  const auto tileCount = static_cast<int>(_dataTiles.size());
  for (std::size_t i = 0; i < _dataSwitches.size(); ++i) {
    const Switch& current = _dataSwitches[i];
    // A switch at or before freeTime places nothing, so the tiles it would cover keep their
    // positions.
    if (!(current.timestamp > freeTime)) continue;
    const int from = current.tileIndex;
    // The range is half open: the tile of the next switch is left for that switch to place, and
    // the last switch runs to the end of the path.
    const int to = i + 1 < _dataSwitches.size() ? _dataSwitches[i + 1].tileIndex : tileCount;
    if (current.type == 0 || current.type == 1) {
      ApplySwitchStraight(from, to, backbone, current.speed, minSwitchDistance);
    } else if (current.type == 2) {
      // The jitter takes its side from the way the path was heading into this tile.
      int direction = TileDirection(from);
      if (direction == 0) direction = Random::Range(0, 2) == 0 ? -1 : 1;
      ApplySwitchStraightNoise(from, to, backbone, current.speed, minSwitchDistance,
                               static_cast<float>(direction) * noiseX);
    }
  }
}

// Places the tile relative to the one before, so that one must have its final position for this
// stage, which is why switches are applied in ascending order. The start tile has none before it
// and stays put.
void HopMusicData::ApplySwitchStep(int fromIndex, float backboneSpeed, float speed, float minSwitchDistance) {
  if (fromIndex <= 0) return;
  const int previous = fromIndex - 1;
  // The factor is capped at one beat, so a long gap does not add ever more drift. With D 0.5, a
  // beat of 0.4, backboneSpeed 0.2 and speed -1, drift is 0.08, own is -0.5 and the step is -0.42;
  // with speed -0.1 the total becomes +0.03, so the step is -minSwitchDistance instead.
  const float drift = std::clamp(D(previous), 0.0f, BeatDuration()) * backboneSpeed;
  const float own = D(previous) * speed;
  const float total = drift + own;
  // When the drift would turn the step around, the switch still steps its own way, by the least step.
  const float step = Sign(total) != Sign(own) ? Sign(own) * minSwitchDistance
                                              : Sign(speed) * std::max(std::abs(total), minSwitchDistance);
  X(fromIndex) = X(previous) + step;
}

// Steps at fromIndex and holds that position up to, but not including, toIndex: for 5 and 9, tile
// 5 steps and tiles 6 to 8 copy it.
void HopMusicData::ApplySwitchStraight(int fromIndex, int toIndex, float backboneSpeed, float speed,
                                       float minSwitchDistance) {
  ApplySwitchStep(fromIndex, backboneSpeed, speed, minSwitchDistance);
  const int end = std::min(toIndex, static_cast<int>(_dataTiles.size()));
  for (int k = fromIndex + 1; k < end; ++k) X(k) = X(fromIndex);
}

// After the step, tiles alternate between an offset position and that of fromIndex, so the jitter
// does not accumulate. With tile fromIndex at 0.5, a positive speed and noiseX 0.1, the next tiles
// stand at 0.4, 0.5, 0.4. A negative noiseX puts the offset on the other side.
void HopMusicData::ApplySwitchStraightNoise(int fromIndex, int toIndex, float backboneSpeed, float speed,
                                            float minSwitchDistance, float noiseX) {
  ApplySwitchStep(fromIndex, backboneSpeed, speed, minSwitchDistance);
  const int end = std::min(toIndex, static_cast<int>(_dataTiles.size()));
  for (int k = 0; fromIndex + 1 + k < end; ++k) {
    if (k % 2 == 0) {
      // Without a speed there is no side to lean to, so each offset tile draws its own.
      const float lean = speed != 0 ? Sign(speed) : RandomSign();
      X(fromIndex + 1 + k) = X(fromIndex) - lean * noiseX;
    } else {
      X(fromIndex + 1 + k) = X(fromIndex);
    }
  }
}

}  // namespace Ryzo::Scripts::Levels
