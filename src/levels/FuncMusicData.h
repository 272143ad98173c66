#pragma once
// Groups tile times into runs of about equal spacing, to find the steady-beat stretches of a level.
#include <span>
#include <vector>

namespace Ryzo::Scripts::Levels {

class FuncMusicData {
 public:
  struct ValueGroup {
    int fromIndex = 0;  // first tile, inclusive
    int toIndex = 0;    // last tile, inclusive
  };

  // Runs of tiles whose spacing stays within 15 % of the run's first spacing; they cover every index.
  static std::vector<ValueGroup> Grouping(std::span<const float> timestamps);
  // The steady stretches: of the groups whose mean spacing is within 15 % of groupDistance, the runs of at
  // least minLength tiles whose every spacing is within 15 % of it (a group of such spacings stays whole).
  static std::vector<ValueGroup> GroupFilter(std::span<const ValueGroup> groups, std::span<const float> timestamps,
                                             float groupDistance, int minLength);
  // The smaller spacing to a neighbour of tile index.
  static float GetGroupDistance(int index, std::span<const float> timestamps);
};

}  // namespace Ryzo::Scripts::Levels
