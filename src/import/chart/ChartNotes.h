#pragma once
// The playable notes of a guitar chart: which track holds the guitar part, which keys make up a
// difficulty, chords taken as one note, and notes too close to play thinned out.
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "import/chart/MidiFile.h"

namespace Ryzo::Scripts::Import {

enum class Difficulty;

// The five fret keys of each difficulty: Easy 60-64, Medium 72-76, Hard 84-88, Expert 96-100.
int LowestKey(Difficulty difficulty);
// Seconds a tile needs at least after the one before it at this difficulty.
double TileGap(Difficulty difficulty);

// The track named "PART GUITAR", else the only track with notes on fret keys; or why there is none.
std::variant<const MidiFile::Track*, std::string> GuitarTrack(const MidiFile& midi);
// Seconds of every note-on of the difficulty's five keys on `track`, sorted, chords not yet merged.
std::vector<double> FretNoteTimes(const MidiFile& midi, const MidiFile::Track& track, Difficulty difficulty);
// Sorted times with each chord (notes within a few milliseconds of its first) as one, at its first note.
std::vector<double> MergeChords(std::span<const double> sortedTimes);
// Keeps a note only when it comes at least `gapSeconds` after the last note kept (the first is kept).
std::vector<double> ThinToGap(std::span<const double> sortedTimes, double gapSeconds);

}  // namespace Ryzo::Scripts::Import
