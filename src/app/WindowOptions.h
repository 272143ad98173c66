#pragma once
// The window options of every command that opens the game's window.
#include <string>

#include "app/GameWindow.h"

namespace app {

class CommandLine;

// Reads --window WxH, --fullscreen, --no-vsync and --safe-area L,T,R,B into options; false with a plain
// message for a bad value.
bool ReadWindowOptions(const CommandLine& line, GameWindowOptions& options, std::string& error);

}  // namespace app
