#pragma once
// How close levels made from a chart's audio come to what people charted: the F-measure at 50 ms against
// the chart's Hard notes (chords as one, thinned to 0.15 s) of aubio's stock onsets of the mixed stems and
// of the tiles an import of that mix gets, picked at the reference's own gap and at the game's Hard and
// Expert gaps.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "import/chart/OnsetScore.h"

namespace Ryzo::Scripts::Import {

// Seconds: the reference notes are thinned to this; it is also the densest a tile path gets.
constexpr double kReferenceGap = 0.15;

struct ChartScores {
  std::string title;
  std::vector<double> reference;  // the chart's Hard notes on the audio's clock, as scored against
  OnsetScore stock;               // aubio's stock detector with its defaults
  OnsetScore dense;               // our tiles at the reference gap: the headline figure beside stock
  OnsetScore hard, expert;        // our tiles at the game's gaps, as those levels hold them
};

// The scores of one Frets on Fire chart folder, or a one-line reason it cannot be scored.
std::variant<ChartScores, std::string> ScoreChart(const std::filesystem::path& folder);

}  // namespace Ryzo::Scripts::Import
