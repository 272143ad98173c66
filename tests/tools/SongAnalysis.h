#pragma once
// Measurements on generated songs: level figures, aubio's onsets and tempo, and a plain reading of the
// beat-map text into numeric columns.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SongFiles.h"

namespace songs {

double PeakDb(const Audio& audio);
double DcOffset(const Audio& audio);  // the larger channel mean, in full scale
// Gated RMS over 400 ms blocks of [from, to) seconds, in dBFS.
double LoudnessDb(const Audio& audio, double from = 0.0, double to = 1e9);

// Onset times (seconds) that aubio finds in the track.
std::vector<double> AubioOnsets(const Audio& audio);
// aubio's tempo estimate over the whole track, in BPM.
double AubioTempo(const Audio& audio);

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<double> Column(const std::string& name) const;  // a missing column reads as zeros
};

struct BeatMapText {
  double bpm = 0, audioStartTime = 0, runDuration = 0;
  std::string songName, authorName;
  std::map<std::string, Table> marks;  // the first mark of each name
  const Table* Mark(const std::string& name) const;
};

std::optional<BeatMapText> ReadBeatMap(const std::string& text);

// The tile index a time maps to, as the level builder computes it, with the start tile at time 0.
double FractionalTileIndex(const std::vector<double>& tileTimes, double t);

}  // namespace songs
