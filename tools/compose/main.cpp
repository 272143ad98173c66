// ph_compose: synthesizes every song of assets/recipes with its beat maps, demo and content archives, and
// the game's sound effects.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Composer.h"
#include "Effects.h"

namespace {

// Returns 2 so that main can pass it on as the exit code, distinct from the 1 used when writing
// the effects fails.
int Usage() {
  std::fprintf(stderr,
               "usage: ph_compose [--recipes DIR --songs DIR --music DIR --content DIR [--jobs N] [--only ASSETID] "
               "[--wav DIR]] [--sounds DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  compose::ComposeOptions options;
  std::string sounds;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so an argument in last place, such as a lone --jobs, ends in the
    // usage text.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--recipes") {
      options.recipes = value;
    } else if (arg == "--songs") {
      options.songs = value;
    } else if (arg == "--music") {
      options.music = value;
    } else if (arg == "--content") {
      options.content = value;
    } else if (arg == "--wav") {
      options.wav = value;
    } else if (arg == "--only") {
      options.only = value;
    } else if (arg == "--sounds") {
      sounds = value;
    } else if (arg == "--jobs") {
      // atoi gives 0 for text that is not a number, so "abc", 0 and -3 all become one job.
      options.jobs = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
    } else {
      return Usage();
    }
  }
  // Any of the four directories asks for songs, and then all four are required. --jobs, --only and
  // --wav alone do not count as a request.
  const bool songs = !options.recipes.empty() || !options.songs.empty() || !options.music.empty() ||
                     !options.content.empty();
  if (songs && (options.recipes.empty() || options.songs.empty() || options.music.empty() || options.content.empty()))
    return Usage();
  if (!songs && sounds.empty()) return Usage();
  // Effects are written before any song, so a failure here ends the run with no song composed.
  if (!sounds.empty()) {
    std::string error;
    if (!compose::WriteEffects(sounds, error)) {
      std::fprintf(stderr, "ph_compose: %s\n", error.c_str());
      return 1;
    }
  }
  return songs ? compose::ComposeAll(options) : 0;
}
