#include "import/chart/OnsetScore.h"

#include <cmath>

namespace Ryzo::Scripts::Import {

OnsetScore ScoreOnsets(std::span<const double> onsets, std::span<const double> references, double windowSeconds) {
  OnsetScore score{.onsets = static_cast<int>(onsets.size()), .references = static_cast<int>(references.size())};
  // On sorted lists, pairing the earliest unmatched times whenever they are close enough and otherwise
  // dropping the earlier one finds the largest one-to-one matching.
  std::size_t o = 0, r = 0;
  while (o < onsets.size() && r < references.size()) {
    if (std::abs(onsets[o] - references[r]) <= windowSeconds) {
      ++score.matched;
      ++o;
      ++r;
    } else if (onsets[o] < references[r]) {
      ++o;
    } else {
      ++r;
    }
  }
  if (score.matched == 0) return score;
  score.precision = static_cast<double>(score.matched) / score.onsets;
  score.recall = static_cast<double>(score.matched) / score.references;
  score.fMeasure = 2 * score.precision * score.recall / (score.precision + score.recall);
  return score;
}

}  // namespace Ryzo::Scripts::Import
