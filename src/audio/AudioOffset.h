#pragma once
// AudioOffset: the player's own audio offset, how late the sound reaches the player (a wireless
// headset, a slow speaker): the run's clock is the heard position minus this offset, so landings are
// judged and drawn when the player hears them. Kept in the preferences store beside the other settings.
#include <optional>
#include <string>
#include <string_view>

namespace Ryzo::Scripts::Audio {

class AudioOffset {
 public:
  static constexpr std::string_view kKey = "Audio offset ms";
  static constexpr int kMinMilliseconds = -300;
  static constexpr int kMaxMilliseconds = 300;

  // The stored offset, milliseconds; 0 when none is stored.
  static int Milliseconds();
  // Stores the offset, clamped to the range.
  static void SetMilliseconds(int milliseconds);
  static float Seconds() { return static_cast<float>(Milliseconds()) / 1000.0f; }

  // As a player reads it: "+30 ms", "0 ms", "-25 ms".
  static std::string Text(int milliseconds);
  // A whole number of milliseconds inside the range ("-40", "+25"), or none.
  static std::optional<int> Parse(std::string_view text);
};

}  // namespace Ryzo::Scripts::Audio
