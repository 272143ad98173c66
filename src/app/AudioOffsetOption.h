#pragma once
// --audio-offset MS of the commands that play: the player's audio offset setting, kept in the
// preferences as if chosen on the settings screen.
#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace app {

// The option's value, none when absent; false with a one-line message when it is no whole number of
// milliseconds from -300 to 300.
bool ReadAudioOffsetOption(const CommandLine& line, std::optional<int>& milliseconds, std::string& error);
// Stores a value read above; call once the preferences store is open.
void ApplyAudioOffsetOption(std::optional<int> milliseconds);

}  // namespace app
