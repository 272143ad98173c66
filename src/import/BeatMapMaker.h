#pragma once
// The beat map of a level made from a song: its tiles where they were picked (onsets or a chart's
// notes), and from the analysis the rest: switches at phrase starts, colour changes at new sections, drop
// beats at the big rises in loudness, highlights over the loudest sections, the volume envelope.
#include <string>
#include <vector>

#include "import/SongAnalysis.h"

namespace Ryzo::Scripts::Import {

// The tile times a level keeps of tileTimes (seconds of the audio, ascending) for a song this long: to the
// millisecond, and none too close to either end for a player to reach.
std::vector<double> PlayableTiles(const std::vector<double>& tileTimes, double seconds);

// The beat-map text, in the built-in songs' format. tileTimes are seconds of the audio, ascending; only the
// playable ones become tiles.
std::string MakeBeatMap(const SongAnalysis& analysis, const std::vector<double>& tileTimes, const std::string& title,
                        const std::string& artist);

}  // namespace Ryzo::Scripts::Import
