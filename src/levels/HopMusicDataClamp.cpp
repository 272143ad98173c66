// The last layout stage of HopMusicData: crossing patterns on steady beats and folding the path back into
// the tiles' range, with the basic moves they are made of. Each move and mirror acts on the whole rest of
// the path; while the stage walks it, the tiles ahead of the walk keep those as one pending shift and
// sign (see TakePending), so the stage costs one pass however often the path is folded.
#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "levels/HopMusicData.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Levels {

using Vel_Package::FuncMath;

void HopMusicData::ClampXPosition(float freeTime, float range) {
  std::vector<float> timestamps;
  timestamps.reserve(_dataTiles.size());
  for (const auto& tile : _dataTiles) timestamps.push_back(tile.timestamp);
  const auto groups = FuncMusicData::GroupFilter(FuncMusicData::Grouping(timestamps), timestamps, BeatDuration(), 2);
  const auto patterns = CalculateFlipClampedIndex(groups);
  ClampXPosition(freeTime, range, patterns.flipClamped, patterns.sideSetMid, patterns.midSetMid);
}

void HopMusicData::ClampXPosition(float freeTime, float range, std::span<const int> flipClampedIndex,
                                  std::span<const int> sideSetMidIndex, std::span<const int> midSetMidIndex) {
  const auto count = static_cast<int>(_dataTiles.size());
  if (count == 0) return;
  // Which pattern starts at each tile; the crossing pattern wins over the others.
  std::vector<char> pattern(_dataTiles.size(), 0);
  const auto mark = [&](std::span<const int> indexes, char kind) {
    for (int index : indexes)
      if (index >= 0 && index < count) pattern[static_cast<std::size_t>(index)] = kind;
  };
  mark(midSetMidIndex, 3);
  mark(sideSetMidIndex, 2);
  mark(flipClampedIndex, 1);

  X(0) = std::clamp(X(0), -range, range);
  _pendingFrom = 1;
  _pendingSign = 1;
  _pendingShift = 0;
  int index = 1;
  while (index < count) {
    if (_dataTiles[static_cast<std::size_t>(index)].timestamp > freeTime) {
      const char kind = pattern[static_cast<std::size_t>(index)];
      if (kind == 1) {
        FlipClampedPosition(index);
        index += 3;
        continue;
      }
      if (kind == 2) {
        SideSetMidPosition(index);
        index += 4;
        continue;
      }
      if (kind == 3) {
        MidSetMidPosition(index);
        index += 2;
        continue;
      }
    }
    // Tiles of the free time sit in the middle, except one that a switch just after the free time
    // stepped out; that one is folded back too, or the player could never reach it.
    const float x = X(index);
    if (x < -range || x > range) {
      if (x < -1.01f * range || x > 1.01f * range)
        Flip(index - 1, range);
      else
        MoveTo(index, x < 0 ? -range : range);
    }
    index += 1;
  }
  TakePending(_dataTiles.size());
  _pendingFrom = kNonePending;
}

void HopMusicData::TakePending(std::size_t end) {
  end = std::min(end, _dataTiles.size());
  for (; _pendingFrom < end; ++_pendingFrom) {
    float& x = _dataTiles[_pendingFrom].xPosition;
    x = static_cast<float>(_pendingSign * static_cast<double>(x) + _pendingShift);
  }
}

HopMusicData::FlipClampedIndexes HopMusicData::CalculateFlipClampedIndex(
    std::span<const FuncMusicData::ValueGroup> groups) {
  FlipClampedIndexes indexes;
  int counter = GetFlipClampedCount();
  for (const auto& group : groups) {
    const int n = group.toIndex - group.fromIndex + 1;
    int index = group.fromIndex;
    for (int j = 0; j < n; ++j, ++index) {
      if (--counter > 0) continue;
      counter = GetFlipClampedCount();
      const int type = GetRandomFlipClampedType(n - j);
      if (type == 1) indexes.flipClamped.push_back(index);
      if (type == 2) indexes.sideSetMid.push_back(index);
      if (type == 3) indexes.midSetMid.push_back(index);
      const int length = FlipClampedTileLength(type);
      j += length;
      index += length;
    }
  }
  return indexes;
}

int HopMusicData::GetFlipClampedCount() {
  const float drawn = Vel_Package::Random::Range(_flipClampedRange[0], _flipClampedRange[1]);
  return FuncMath::RoundToInt(std::clamp(FuncMath::Round(drawn), 3.0f, 5.0f));
}

int HopMusicData::GetRandomFlipClampedType(int maxCount) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int kind = _randomFlipClamped.GetRandomValue();
    if (FlipClampedTileLength(kind) <= maxCount) return kind;
  }
  return 0;
}

int HopMusicData::FlipClampedTileLength(int flipClampedType) {
  switch (flipClampedType) {
    case 1:
      return 3;
    case 2:
      return 4;
    case 3:
      return 2;
    default:
      return 0;
  }
}

void HopMusicData::FlipClampedPosition(int index) {
  const float side = X(index) >= 0 ? 1.0f : -1.0f;
  MoveTo(index, side);
  MoveTo(index + 1, 0);
  MoveTo(index + 2, -side);
  Flip(index + 2);
}

void HopMusicData::SideSetMidPosition(int index) {
  for (int k = index; k < index + 4; ++k) X(k) = 0;
}

void HopMusicData::MidSetMidPosition(int index) {
  for (int k = index; k < index + 2; ++k) X(k) = 0;
}

void HopMusicData::Flip(int index, float range) {
  const float x0 = X(index), x1 = X(index + 1);
  const float mirrored = 2 * x0 - x1;
  if (x0 >= 0) {
    if (x1 < -range) {
      MoveTo(index + 1, -range);
    } else {
      Flip(index);
      if (mirrored < -range) MoveTo(index + 1, -range);
    }
  } else {
    if (x1 > range) {
      MoveTo(index + 1, range);
    } else {
      Flip(index);
      if (mirrored > range) MoveTo(index + 1, range);
    }
  }
}

void HopMusicData::Flip(int index) {
  const float pivot = X(index);
  const std::size_t walked = std::min(_pendingFrom, _dataTiles.size());
  for (auto k = static_cast<std::size_t>(index) + 1; k < walked; ++k)
    _dataTiles[k].xPosition = 2 * pivot - _dataTiles[k].xPosition;
  if (_pendingFrom == kNonePending) return;
  _pendingSign = -_pendingSign;
  _pendingShift = 2 * static_cast<double>(pivot) - _pendingShift;
}

void HopMusicData::MoveXPosition(int index, float move) {
  PH_ASSERT(index >= 0, "tile index before the start tile");
  TakePending(static_cast<std::size_t>(index) + 1);
  const std::size_t walked = std::min(_pendingFrom, _dataTiles.size());
  for (auto k = static_cast<std::size_t>(index) + 1; k < walked; ++k) _dataTiles[k].xPosition += move;
  if (_pendingFrom != kNonePending) _pendingShift += move;
}

void HopMusicData::MoveTo(int index, float value) {
  MoveXPosition(index - 1, value - X(index));
  // Exactly on target even where the subtraction above rounded (paths far off the range).
  X(index) = value;
}

int HopMusicData::TileDirection(int index) const {
  if (index == 0) return 0;
  const float from = X(index - 1), to = X(index);
  if (std::abs(to - from) < 0.01f) return 0;
  return to > from ? 1 : -1;
}

}  // namespace Ryzo::Scripts::Levels
