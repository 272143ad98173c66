#pragma once
// The size limits of BeatMapCheck: how many marks, columns and rows a beat map holds, counted from the
// text as views (so an oversized text is refused before it is parsed) or from a parsed map.
#include <string>
#include <string_view>
#include <vector>

#include "levels/OnsetRawData.h"

namespace Ryzo::Scripts::Levels::detail {

// Problems with the number of marks, columns and rows of a text. Empty when it has fewer than six
// fields, which the parser refuses anyway.
std::vector<std::string> TextSizeProblems(std::string_view text);
// The same for a parsed map, and rows of a mark beyond what its song's length (up to the latest tile)
// can hold.
std::vector<std::string> SizeProblems(const OnsetRawData& data);

}  // namespace Ryzo::Scripts::Levels::detail
