#include "toolkit/VelExtensions.h"

#include <charconv>
#include <cmath>

namespace Vel_Package {
namespace {

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// from_chars takes no leading '+'; a sign followed by another sign is still refused.
std::string_view DropPlus(std::string_view s) {
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class T>
bool ParseWhole(std::string_view s, T& value) {
  s = DropPlus(Trim(s));
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

int VelExtensions::TryParseInt(std::string_view s, int defaultValue) {
  int value = 0;
  return ParseWhole(s, value) ? value : defaultValue;
}

float VelExtensions::TryParseFloat(std::string_view s, float defaultValue) {
  float value = 0.0f;
  // "nan" and "inf" spell no number a caller could use.
  return ParseWhole(s, value) && std::isfinite(value) ? value : defaultValue;
}

}  // namespace Vel_Package
