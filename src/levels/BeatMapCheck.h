#pragma once
// Checks a beat map before a run: every condition the level builder and the layout rely on, and a size a
// level can hold. Each problem is one plain sentence saying where it is; no problems means the level can
// be built and laid out.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/OnsetRawData.h"

namespace Ryzo::Scripts::Levels {

class BeatMapCheck {
 public:
  // Latest tile time accepted, seconds: no song is longer, and it keeps the layout's sums finite.
  static constexpr float kLatestTileTime = 86400;

  // Sizes accepted. Every row becomes an object of the run, set up before it starts; a song's map has a
  // few hundred to a few thousand rows, at most five tiles a second can be played. The limits leave room
  // for long imported songs and refuse what no player could play.
  static constexpr std::size_t kMostMarks = 64;
  static constexpr std::size_t kMostColumns = 32;  // per mark
  static constexpr std::size_t kMostRows = 40000;  // all marks together
  // Per mark: rows for each second of song (up to the latest tile), and rows any song may have.
  static constexpr std::size_t kMostRowsPerSecond = 20;
  static constexpr std::size_t kRowsForAnySong = 200;

  // Problems listed at most; a last line says how many more there are.
  static constexpr std::size_t kMostProblems = 20;

  // Problems of a beat-map text, in reading order. A text beyond the sizes is judged without parsing it.
  static std::vector<std::string> Problems(std::string_view text);
  // Problems of a parsed beat map.
  static std::vector<std::string> Problems(const OnsetRawData& data);
  // The parsed beat map of a text without problems; none with problems filled otherwise. Parses once.
  static std::optional<OnsetRawData> Read(std::string_view text, std::vector<std::string>& problems);
};

}  // namespace Ryzo::Scripts::Levels
