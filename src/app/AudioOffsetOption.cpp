/*
 * Reading and storing are separate steps, so a bad value is refused before any setting changes.
 */
#include "app/AudioOffsetOption.h"

#include "audio/AudioOffset.h"

namespace app {

using Ryzo::Scripts::Audio::AudioOffset;

bool ReadAudioOffsetOption(const CommandLine& line, std::optional<int>& milliseconds, std::string& error) {
  milliseconds.reset();
  // The command must list "audio-offset" among its value options; otherwise it is parsed as a
  // switch and looks absent here.
  const auto text = line.Value("audio-offset");
  if (!text) return true;
  milliseconds = AudioOffset::Parse(*text);
  if (milliseconds) return true;
  error = "--audio-offset is a whole number of milliseconds from " + std::to_string(AudioOffset::kMinMilliseconds) +
          " to " + std::to_string(AudioOffset::kMaxMilliseconds) + ", not \"" + *text + "\"";
  return false;
}

void ApplyAudioOffsetOption(std::optional<int> milliseconds) {
  if (milliseconds) AudioOffset::SetMilliseconds(*milliseconds);
}

}  // namespace app
