#pragma once
// Splitting beat-map text at its one-character separators, as views into the text: nothing is copied, so
// the size of a text can be judged before any of it is parsed.
#include <string_view>

namespace Ryzo::Scripts::Levels::detail {

// The UTF-8 byte order mark some editors write at the start of a text; the reader skips it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

// Calls piece(view) for every piece of text split at separator, empty pieces included, in order; stops
// after limit pieces, so the last one ends at the next separator.
template <class Piece>
void ForEachPiece(std::string_view text, char separator, std::size_t limit, Piece&& piece) {
  std::size_t start = 0;
  for (std::size_t count = 0; count < limit; ++count) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      piece(text.substr(start));
      return;
    }
    piece(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace Ryzo::Scripts::Levels::detail
