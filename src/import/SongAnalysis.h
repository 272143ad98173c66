#pragma once
// What a level is made from, heard in a song's audio with aubio: the onsets and how strong each is, the
// tempo and its beats, and the song's sections from its loudness and how suddenly that changes.
#include <span>
#include <vector>

namespace Ryzo::Scripts::Import {

struct Onset {
  double time = 0.0;      // seconds into the audio
  double strength = 0.0;  // the onset curve's rise above its local median; only compared with each other
};

struct SongSection {
  double start = 0.0;     // seconds
  double end = 0.0;       // seconds
  double loudness = 0.0;  // mean level, decibels below full scale (negative)
};

struct SongAnalysis {
  double seconds = 0.0;       // length of the audio
  double bpm = 0.0;           // beats per minute, > 0
  std::vector<double> beats;  // seconds, ascending, covering the song at the tempo
  std::vector<Onset> onsets;  // ascending by time
  std::vector<SongSection> sections;  // in order, covering [0, seconds) without gaps
  double peakLoudness = 0.0;  // decibels: the loudest stretch of a few seconds

  // The beat grid divided into `division` steps a beat, ascending.
  std::vector<double> Grid(int division) const;
};

// Analyses mono samples at `rate` frames per second. Silence yields no onsets and one quiet section.
SongAnalysis AnalyseSong(std::span<const float> mono, int rate);

}  // namespace Ryzo::Scripts::Import
