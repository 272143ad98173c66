#include "levels/FuncMusicData.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Levels {

using Vel_Package::FuncMath;

float FuncMusicData::GetGroupDistance(int index, std::span<const float> ts) {
  PH_ASSERT(ts.size() >= 2 && index >= 0 && static_cast<std::size_t>(index) < ts.size(),
            "spacing needs two times and an index among them");
  const auto i = static_cast<std::size_t>(index);
  if (i == 0) return ts[1] - ts[0];
  if (i + 1 == ts.size()) return ts[i] - ts[i - 1];
  return std::min(ts[i + 1] - ts[i], ts[i] - ts[i - 1]);
}

std::vector<FuncMusicData::ValueGroup> FuncMusicData::Grouping(std::span<const float> ts) {
  if (ts.empty()) return {};
  if (ts.size() == 1) return {{0, 0}};
  std::vector<ValueGroup> groups{{0, 0}};
  float reference = ts[1] - ts[0];
  for (std::size_t i = 1; i < ts.size(); ++i) {
    const float distance = GetGroupDistance(static_cast<int>(i), ts);
    if (FuncMath::IsBetween(distance / reference, 0.85f, 1.15f)) {
      groups.back().toIndex = static_cast<int>(i);
    } else {
      groups.push_back({static_cast<int>(i), static_cast<int>(i)});
      reference = distance;
    }
  }
  return groups;
}

std::vector<FuncMusicData::ValueGroup> FuncMusicData::GroupFilter(std::span<const ValueGroup> groups,
                                                                  std::span<const float> ts, float groupDistance,
                                                                  int minLength) {
  const auto nearDistance = [&](float spacing) { return FuncMath::IsBetween(spacing / groupDistance, 0.85f, 1.15f); };
  const auto at = [&](int index) { return ts[static_cast<std::size_t>(index)]; };
  // A single tile has no spacing to compare.
  const int shortest = std::max(minLength, 2);
  std::vector<ValueGroup> kept;
  for (const auto& group : groups) {
    const int count = group.toIndex - group.fromIndex + 1;
    if (count < shortest) continue;
    if (!nearDistance((at(group.toIndex) - at(group.fromIndex)) / static_cast<float>(count - 1))) continue;
    // Grouping compares each tile's closer neighbour only, so an even mean can hide short and long
    // spacings side by side; a crossing pattern laid over a short one is a jump no one can follow. Such
    // a group is cut at every spacing off the distance, and only its steady runs are kept.
    int from = group.fromIndex;
    for (int index = group.fromIndex + 1; index <= group.toIndex + 1; ++index) {
      if (index <= group.toIndex && nearDistance(at(index) - at(index - 1))) continue;
      if (index - from >= shortest) kept.push_back({from, index - 1});
      from = index;
    }
  }
  return kept;
}

}  // namespace Ryzo::Scripts::Levels
