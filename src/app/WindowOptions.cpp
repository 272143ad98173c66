/*
 * Turns the window flags into GameWindowOptions, stopping at the first bad value.
 */
#include "app/WindowOptions.h"

#include "app/CommandLine.h"
#include "engine/platform/Window.h"

namespace app {

// On failure options may be partly filled: a good --window is already stored when a bad
// --safe-area is refused. An absent --window or --safe-area leaves the caller's value alone.
bool ReadWindowOptions(const CommandLine& line, GameWindowOptions& options, std::string& error) {
  if (const auto window = line.Value("window")) {
    const auto size = engine::ParseWindowSize(*window);
    if (!size) {
      error = "--window is WIDTHxHEIGHT, e.g. 540x960";
      return false;
    }
    options.size = *size;
  }
  if (const auto insets = line.Value("safe-area")) {
    options.safeAreaInsets = ParseSafeAreaInsets(*insets);
    if (!options.safeAreaInsets) {
      error = "--safe-area is L,T,R,B: insets in whole pixels, e.g. 0,88,0,68";
      return false;
    }
  }
  options.fullscreen = line.Has("fullscreen");
  options.vsync = !line.Has("no-vsync");
  return true;
}

}  // namespace app
