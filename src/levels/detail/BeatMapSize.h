#pragma once
// The size limits of BeatMapCheck: how many marks, columns and rows a beat map holds, counted from the
// text as views (so an oversized text is refused before it is parsed) or from a parsed map.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"

namespace Ryzo::Scripts::Levels::detail {

// Problems with the number of marks, columns and rows of a text. Empty when it has fewer than six
// fields, which the parser refuses anyway, and for a text too short to cost much to parse.
std::vector<std::string> TextSizeProblems(std::string_view text);
// The same for a parsed map.
std::vector<std::string> CountProblems(const OnsetRawData& data);
// Marks with more rows than a song as long as its tiles (up to the latest) can hold.
std::vector<std::string> DensityProblems(const OnsetRawData& data, std::span<const HopMusicData::Tile> tiles);

}  // namespace Ryzo::Scripts::Levels::detail
