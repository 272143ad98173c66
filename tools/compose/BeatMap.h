#pragma once
// The beat map of a song version, derived from its score, and its text form.
#include <string>
#include <vector>

#include "Score.h"

namespace compose {

struct TileRow {
  double timestamp = 0.0;  // seconds of run time
  int action = 0;
  int colorChange = 0;
  int dropBeat = 0;
};

struct TimedInt {
  double timestamp = 0.0;  // seconds
  int value = 0;           // switch type or decor side
};

struct Span {
  double timestamp = 0.0;  // seconds
  double length = 0.0;     // seconds
};

struct SongRangeRow {
  double timestamp = 0.0;  // seconds: full volume reached
  double scaleVolume = 1.0;
  double startBeginLength = 0.0;  // seconds of fade-in ending at timestamp
  double length = 0.0;            // seconds at full volume
  double endStopLength = 0.0;     // seconds of fade-out
};

struct BeatMap {
  double bpm = 120.0;
  double audioStartTime = 0.0;  // seconds
  double runDuration = 0.0;     // seconds
  std::string songName, authorName;
  std::vector<TileRow> tiles;
  std::vector<TimedInt> switches;
  std::vector<TimedInt> decors;
  std::vector<Span> highLights;
  SongRangeRow songRange;
};

// The stretch of the score a version plays: [from, from + length) of the full track, in seconds.
struct Excerpt {
  double from = 0.0;
  double length = 0.0;
  double fadeIn = 0.0;   // seconds of audio fade at the start
  double fadeOut = 0.0;  // seconds of audio fade at the end
};

BeatMap MakeBeatMap(const Score& score, const Excerpt& excerpt, uint64_t seed, const std::string& songName,
                    const std::string& authorName);

// The demo: from one beat before the first chorus, 20 to 30 seconds.
Excerpt DemoExcerpt(const Score& score);

std::string FormatBeatMap(const BeatMap& map);

}  // namespace compose
