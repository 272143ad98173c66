#pragma once
// Short songs written for the import tests: plucked notes on a known grid, so the level made of them can
// be held against where the notes really are.
#include <filesystem>
#include <string>
#include <vector>

namespace Ryzo::Scripts::Import::Testing {

struct SongSpec {
  double seconds = 24;      // length
  double bpm = 120;
  int rate = 22050;         // frames per second
  int format = 0;           // libsndfile major format and subtype; 0: 16-bit WAV
  std::string title, artist;  // tags, when the format keeps them
  bool silent = false;      // every sample 0
  // The first half quiet and on the beat, the second 12 dB louder and on the eighths: two sections.
  bool loudSecondHalf = true;
};

// Writes the song; returns the times of its notes, seconds.
std::vector<double> WriteSong(const std::filesystem::path& file, const SongSpec& spec);

// A Frets on Fire chart folder of the song: song.ini with its names, song.ogg, and notes.mid charting
// every note on the first Hard fret (a "PART GUITAR" track at 120 beats a minute). Returns the notes.
std::vector<double> WriteChartFolder(const std::filesystem::path& folder, const SongSpec& spec);

}  // namespace Ryzo::Scripts::Import::Testing
