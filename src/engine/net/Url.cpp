/*
 * Converts between raw text and %XX escapes byte by byte, so a multi-byte UTF-8 character becomes
 * several escapes. The encoders share one set of character tests and one escape writer, and differ
 * in what they let through. Decoding uses the same escape test as Normalize, so both agree on what
 * counts as an escape.
 */
#include "engine/net/Url.h"

namespace engine {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// The reserved characters of an address, which keep their meaning and are left raw.
bool IsReserved(unsigned char c) {
  static constexpr std::string_view kReserved = ":/?#[]@!$&'()*+,;=";
  return kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

// c must be unsigned: byte 0xC3 gives indexes 12 and 3, hence "%C3", while a negative char would
// index before kHex.
void AppendEscape(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

bool StartsEscape(std::string_view text, size_t i) {
  return i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0;
}

}  // namespace

std::string Url::Normalize(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    // Keeping valid escapes is what makes a second pass harmless: "a b%20%" becomes "a%20b%20%25",
    // which then passes through unchanged.
    if (IsUnreserved(c) || IsReserved(c) || (c == '%' && StartsEscape(url, i)))
      out += static_cast<char>(c);
    else
      AppendEscape(out, c);
  }
  return out;
}

std::string Url::Encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char raw : text) {
    auto c = static_cast<unsigned char>(raw);
    if (IsUnreserved(c))
      out += raw;
    else
      AppendEscape(out, c);
  }
  return out;
}

std::string Url::EncodePath(std::string_view path) {
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    // Empty segments encode to nothing, so leading, doubled and trailing slashes survive.
    out += Encode(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) return out;
    out += '/';
    start = slash + 1;
  }
}

std::optional<std::string> Url::Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (!StartsEscape(text, i)) return std::nullopt;
    out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
    // Skips the two digits just used; the loop's own increment steps past the '%'.
    i += 2;
  }
  return out;
}

}  // namespace engine
