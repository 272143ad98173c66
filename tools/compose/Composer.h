#pragma once
// The whole song build: every recipe of a folder composed, one song per thread, into the output folders.
#include <filesystem>
#include <string>

namespace compose {

struct ComposeOptions {
  std::filesystem::path recipes;  // assets/recipes
  std::filesystem::path songs;    // assets/Songs, the song descriptions
  std::filesystem::path music;    // built-in songs: <id>.txt/.ogg and <id> - Demo.txt/.ogg
  std::filesystem::path content;  // downloadable songs: one zip per version, named <version id>.txt
  std::filesystem::path wav;      // optional: a WAV of every full song, for listening
  std::string only;               // optional: compose just this asset id
  unsigned jobs = 0;              // threads; 0 = one per core
  bool quiet = false;             // no line per song on stdout
};

// Returns 0 when every song was written; errors go to stderr.
int ComposeAll(const ComposeOptions& options);

}  // namespace compose
