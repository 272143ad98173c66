#pragma once
// Checks a beat map before a run: every condition the level builder and the layout rely on. Each problem
// is one plain sentence saying where it is; no problems means the level can be built and laid out.
#include <string>
#include <string_view>
#include <vector>

#include "levels/OnsetRawData.h"

namespace Ryzo::Scripts::Levels {

class BeatMapCheck {
 public:
  // Latest tile time accepted, seconds: no song is longer, and it keeps the layout's sums finite.
  static constexpr float kLatestTileTime = 86400;

  // Problems of a beat-map text, in reading order.
  static std::vector<std::string> Problems(std::string_view text);
  // Problems of a parsed beat map.
  static std::vector<std::string> Problems(const OnsetRawData& data);
};

}  // namespace Ryzo::Scripts::Levels
