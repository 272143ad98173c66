#pragma once
// How well a set of onset times (tiles, or a detector's onsets) matches reference times (a chart's notes):
// each reference time is matched to at most one onset within the window, and the other way round.
#include <span>

namespace Ryzo::Scripts::Import {

struct OnsetScore {
  int matched = 0, onsets = 0, references = 0;
  double precision = 0;  // matched / onsets
  double recall = 0;     // matched / references
  double fMeasure = 0;   // their harmonic mean; 0 when nothing matched
};

// Both lists sorted, seconds; windowSeconds is the largest distance that still counts as a match.
OnsetScore ScoreOnsets(std::span<const double> onsets, std::span<const double> references, double windowSeconds = 0.05);

}  // namespace Ryzo::Scripts::Import
