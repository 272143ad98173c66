#include "import/TilePicker.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Ryzo::Scripts::Import {
namespace {

// An onset weighs its strength to this power: above 1, one clear onset outweighs two faint ones that the
// gap would let in its place, below it the path fills with every faint onset that fits.
constexpr double kStrengthWeight = 1.5;

// The strength the strongest tenth of the onsets reach.
double StrongTenth(const std::vector<Onset>& onsets) {
  if (onsets.empty()) return 0.0;
  std::vector<double> strengths;
  strengths.reserve(onsets.size());
  for (const Onset& onset : onsets) strengths.push_back(onset.strength);
  const auto at = strengths.begin() + static_cast<std::ptrdiff_t>(0.9 * static_cast<double>(strengths.size() - 1));
  std::nth_element(strengths.begin(), at, strengths.end());
  return *at;
}

// The onsets strong enough against the song's strong ones.
std::vector<Onset> StrongOnsets(const std::vector<Onset>& onsets, double songFloor) {
  const double floor = songFloor * StrongTenth(onsets);
  std::vector<Onset> strong;
  std::ranges::copy_if(onsets, std::back_inserter(strong), [floor](const Onset& onset) { return onset.strength >= floor; });
  return strong;
}

void SnapToGrid(std::vector<Onset>& onsets, const std::vector<double>& grid, double reach) {
  if (grid.empty()) return;
  for (Onset& onset : onsets) {
    const auto next = std::ranges::lower_bound(grid, onset.time);
    double nearest = next == grid.end() ? grid.back() : *next;
    if (next != grid.begin() && (next == grid.end() || onset.time - *(next - 1) < *next - onset.time))
      nearest = *(next - 1);
    if (std::fabs(nearest - onset.time) <= reach) onset.time = nearest;
  }
}

}  // namespace

std::vector<double> PickTiles(const SongAnalysis& analysis, const TilePicking& picking) {
  std::vector<Onset> candidates = StrongOnsets(analysis.onsets, picking.songFloor);
  SnapToGrid(candidates, analysis.Grid(4), picking.gridReach);
  std::ranges::stable_sort(candidates, {}, &Onset::time);
  // The heaviest set of onsets with no two closer than the gap, found for every prefix in turn: best[i] is
  // the weight of the best set among the first i candidates, its last onset candidates[i - 1] when taken[i].
  const std::size_t n = candidates.size();
  std::vector<double> best(n + 1, 0.0);
  std::vector<std::size_t> before(n + 1, 0);  // when taken[i]: the prefix the rest of that set comes from
  std::vector<bool> taken(n + 1, false);
  for (std::size_t i = 1; i <= n; ++i) {
    const Onset& onset = candidates[i - 1];
    const auto clear = std::ranges::upper_bound(candidates, onset.time - picking.minGap + 1e-9, {}, &Onset::time);
    before[i] = static_cast<std::size_t>(clear - candidates.begin());
    const double with = std::pow(onset.strength, kStrengthWeight) + best[before[i]];
    taken[i] = with > best[i - 1];
    best[i] = taken[i] ? with : best[i - 1];
  }
  std::vector<double> tiles;
  for (std::size_t i = n; i > 0;) {
    if (!taken[i]) {
      --i;
      continue;
    }
    tiles.push_back(candidates[i - 1].time);
    i = before[i];
  }
  std::ranges::reverse(tiles);
  return tiles;
}

}  // namespace Ryzo::Scripts::Import
