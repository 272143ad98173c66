#pragma once
// Measurements on generated songs: level figures, loudness and spectrum, aubio's onsets and tempo, and a
// plain reading of the beat-map text into numeric columns.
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

// EBU R128 as libebur128 measures it: integrated loudness in LUFS, and the louder channel's true peak in dBTP.
double IntegratedLufs(const Audio& audio);
double TruePeakDb(const Audio& audio);

// Energy of the side (L-R)/2 against the mid (L+R)/2 over the whole track, in dB; 0 is as wide as it is
// centred, and a mono track reads very negative.
double SideUnderMidDb(const Audio& audio);

// The long-term average power spectrum of the mid signal.
struct Spectrum {
  double binHz = 0.0;
  std::vector<double> power;  // per FFT bin
  // Energy between two frequencies, in dB.
  double BandDb(double fromHz, double toHz) const;
  // Third-octave band levels from 50 Hz to 16 kHz, each relative to the mean of all bands, in dB.
  std::vector<double> ThirdOctaveShape() const;
};
Spectrum AverageSpectrum(const Audio& audio);

// Root-mean-square difference between two spectral shapes, in dB.
double ShapeDistanceDb(const std::vector<double>& a, const std::vector<double>& b);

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
