/*
 * Reads song.ini line by line, taking keys from the [song] section and ignoring unknown keys and
 * lines it cannot use, so parsing has no failure result. A repeated key overwrites the earlier
 * value.
 */
#include "import/chart/SongIni.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Ryzo::Scripts::Import {
namespace {

// Returns a view into the caller's text, without copying. It also removes the '\r' that Windows
// line ends leave after the split at '\n'.
std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

SongIni SongIni::Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  SongIni ini;
  // Held apart so that "name" wins whichever of the two keys comes first.
  std::string titleFallback;
  bool inSong = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      // "[ Song ]" opens the section; another name, or a missing bracket, closes it.
      inSong = close != std::string_view::npos && Lower(Trim(line.substr(1, close - 1))) == "song";
      continue;
    }
    // Splits at the first '=', so a value may contain more of them.
    const auto equals = line.find('=');
    if (!inSong || equals == std::string_view::npos) continue;
    const std::string key = Lower(Trim(line.substr(0, equals)));
    const std::string_view value = Trim(line.substr(equals + 1));
    if (key == "name") {
      ini.title = value;
    } else if (key == "title") {
      titleFallback = value;
    } else if (key == "artist") {
      ini.artist = value;
    } else if (key == "delay") {
      double milliseconds = 0;
      const auto [at, error] = std::from_chars(value.data(), value.data() + value.size(), milliseconds);
      // The whole value must be a number: "250" gives 0.25 s, while "250ms" stops early and leaves
      // the delay unchanged.
      if (error == std::errc() && at == value.data() + value.size()) ini.delaySeconds = milliseconds / 1000.0;
    }
  }
  if (ini.title.empty()) ini.title = titleFallback;
  return ini;
}

}  // namespace Ryzo::Scripts::Import
