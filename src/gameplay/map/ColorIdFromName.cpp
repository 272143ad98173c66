/*
 * Parses the second blank-separated word of a name as a whole integer, so "Way 2" gives 2.
 */
#include "gameplay/map/ColorIdFromName.h"

#include <charconv>

namespace Ryzo::Scripts::Gameplay::Map {

int ColorIdFromName(std::string_view name) {
  const auto blank = name.find(' ');
  if (blank == std::string_view::npos) return 0;
  std::string_view word = name.substr(blank + 1);
  word = word.substr(0, word.find(' '));
  int id = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
  // Trailing characters also fail: "Color 3b" gives 0, not 3.
  return error == std::errc{} && end == word.data() + word.size() ? id : 0;
}

}  // namespace Ryzo::Scripts::Gameplay::Map
