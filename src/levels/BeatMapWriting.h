#pragma once
// How beat-map values are written, for every tool that writes one: the reader's inverse. Header-only, so
// the build-time composer can use it without linking the game's libraries (it is built without the
// sanitizer flags of a sanitizer tree).
#include <cstdio>
#include <string>
#include <string_view>

namespace Ryzo::Scripts::Levels {

// Up to three decimals, trailing zeros dropped, "." as the point whatever the locale; never "-0".
inline std::string FormatBeatMapNumber(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Names may hold the beat map's separators: escaped as URL form encoding, which the reader decodes.
inline std::string EscapeBeatMapText(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c == '|' || c == '&' || c == '#' || c == ',' || c == '%' || c == '+' || c < 0x20) {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace Ryzo::Scripts::Levels
