#include "import/TilePicker.h"

#include <algorithm>
#include <cmath>

namespace Ryzo::Scripts::Import {
namespace {

constexpr double kStrengthReach = 3.0;  // seconds each side over which an onset's strength is judged

// The onsets strong enough against those around them.
std::vector<Onset> StrongOnsets(const std::vector<Onset>& onsets, double floor) {
  std::vector<Onset> strong;
  std::size_t from = 0, to = 0;
  std::vector<double> near;
  for (const Onset& onset : onsets) {
    while (onsets[from].time < onset.time - kStrengthReach) ++from;
    while (to < onsets.size() && onsets[to].time <= onset.time + kStrengthReach) ++to;
    double strongest = 0;
    for (std::size_t k = from; k < to; ++k) strongest = std::max(strongest, onsets[k].strength);
    if (onset.strength >= floor * strongest) strong.push_back(onset);
  }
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
  std::vector<Onset> candidates = StrongOnsets(analysis.onsets, picking.floor);
  SnapToGrid(candidates, analysis.Grid(4), picking.gridReach);
  // Strongest first: each takes its place unless a stronger one already sits within the gap.
  std::ranges::stable_sort(candidates, [](const Onset& a, const Onset& b) { return a.strength > b.strength; });
  std::vector<double> taken;
  for (const Onset& onset : candidates) {
    const auto next = std::ranges::lower_bound(taken, onset.time);
    const bool clearAfter = next == taken.end() || *next - onset.time >= picking.minGap;
    const bool clearBefore = next == taken.begin() || onset.time - *(next - 1) >= picking.minGap;
    if (clearAfter && clearBefore) taken.insert(next, onset.time);
  }
  return taken;
}

}  // namespace Ryzo::Scripts::Import
