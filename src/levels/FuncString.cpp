#include "levels/FuncString.h"

#include <algorithm>
#include <charconv>

#include "toolkit/VelExtensions.h"

namespace Ryzo::Scripts::Levels {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when it is broken.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

std::string ReplaceBrokenUtf8(std::string bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) break;
    i += length;
  }
  if (i == bytes.size()) return bytes;
  std::string fixed = bytes.substr(0, i);
  while (i < bytes.size()) {
    if (const std::size_t length = Utf8SequenceLength(bytes, i)) {
      fixed.append(bytes, i, length);
      i += length;
    } else {
      fixed += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return fixed;
}

// Most values are bare numbers ("12.5", "0"): they go straight to from_chars; anything with blanks or a
// sign takes the general path.
template <class T>
bool ParseBare(std::string_view text, T& value) {
  const auto isPlain = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  if (text.empty() || !isPlain(text.front()) || !isPlain(text.back())) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

int FuncString::ParseInt(std::string_view text) {
  int value = 0;
  return ParseBare(text, value) ? value : Vel_Package::VelExtensions::TryParseInt(text, 0);
}

float FuncString::ParseFloat(std::string_view text) {
  float value = 0;
  return ParseBare(text, value) ? value : Vel_Package::VelExtensions::TryParseFloat(text, 0.0f);
}

bool FuncString::HasEscapes(std::string_view text) {
  // A plain loop: find_first_of with a set runs one memchr per character, the bulk of reading a beat map.
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '%' || c == '+'; });
}

std::string FuncString::UnescapeString(std::string_view text) {
  if (!HasEscapes(text)) return std::string(text);
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      bytes += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      bytes += c;
    }
  }
  return ReplaceBrokenUtf8(std::move(bytes));
}

}  // namespace Ryzo::Scripts::Levels
