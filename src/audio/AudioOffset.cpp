/*
 * Reads and writes one clamped integer in the preferences store and converts it to and from the
 * player's text.
 */
#include "audio/AudioOffset.h"

#include <algorithm>
#include <charconv>

#include "engine/storage/PlayerPrefs.h"

namespace Ryzo::Scripts::Audio {

// Clamped on reading too, so a stored 500 from elsewhere still yields 300.
int AudioOffset::Milliseconds() {
  return std::clamp(engine::PlayerPrefs::Shared().GetInt(kKey), kMinMilliseconds, kMaxMilliseconds);
}

void AudioOffset::SetMilliseconds(int milliseconds) {
  engine::PlayerPrefs::Shared().SetInt(kKey, std::clamp(milliseconds, kMinMilliseconds, kMaxMilliseconds));
}

std::string AudioOffset::Text(int milliseconds) {
  return (milliseconds > 0 ? "+" : "") + std::to_string(milliseconds) + " ms";
}

// std::from_chars takes a minus but no plus, so a leading plus is removed first. The whole text
// must be used up: "12ms" gives none. Values out of range, such as 301, are refused rather than
// clamped.
std::optional<int> AudioOffset::Parse(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinMilliseconds || value > kMaxMilliseconds) return std::nullopt;
  return value;
}

}  // namespace Ryzo::Scripts::Audio
