#pragma once
// Percent-encoding for request addresses. Song ids hold blanks ("Neon Tide - Kaiyo Lane"), and download
// addresses are built by joining a folder address with an id, so both sides must agree on the escapes.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Url {
 public:
  // Escapes what may not stand raw in an address (blanks, controls, non-ASCII bytes, quotes and the
  // like, a '%' that starts no escape) and keeps everything else, existing escapes included. Applying it
  // twice changes nothing more.
  static std::string Normalize(std::string_view url);
  // Escapes every byte but the unreserved ones (letters, digits, "-._~"): one path segment or value.
  static std::string Encode(std::string_view text);
  // Encode for each segment of a "/"-separated path; the slashes stay.
  static std::string EncodePath(std::string_view path);
  // Undoes %XX escapes ('+' stays '+'); none when an escape is malformed.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
