#pragma once
// Where the tiles of a level from audio go: on onsets, moved onto the beat grid where an onset is close to
// it, no two closer than the difficulty's gap; of all such sets the one with the most strength in it, not
// the one that taking the strongest first leaves, which lets a loud onset push out two good ones.
#include <vector>

#include "import/SongAnalysis.h"

namespace Ryzo::Scripts::Import {

struct TilePicking {
  double minGap = 0.2;         // seconds between two tiles at least
  double gridReach = 0.012;    // seconds: an onset this close to a grid step moves onto it
  double songFloor = 0.05;     // onsets weaker than this share of the song's strongest tenth are left
                               // out: a quiet passage's noise or reverb is no note
};

// Tile times in seconds of the audio, ascending.
std::vector<double> PickTiles(const SongAnalysis& analysis, const TilePicking& picking);

}  // namespace Ryzo::Scripts::Import
