#pragma once
// The folders and addresses a command that plays uses: the built-in resources (an --assets folder laid
// over the shipped data, then the songs the build generates), the data folder with the preferences store
// (--data-dir, else $XDG_DATA_HOME/pulsehop), and the content address songs are downloaded from
// (--content-url).
#include <string>

#include "app/CommandLine.h"

namespace app {

// Where the player's progress goes.
enum class Progress {
  Saved,     // the preferences store of the data folder: the game and the commands that play
  InMemory,  // kept in memory unless --data-dir names a folder, so tool runs leave no best scores behind
};

// The resource roots only: the --assets folder first, then the shipped assets, then the build's.
void UseAssetFolders(const CommandLine& line);
// Everything above; false with a message when --assets is no folder or --content-url no usable address.
bool UseRunFolders(const CommandLine& line, Progress progress, std::string& error);

}  // namespace app
