#pragma once
// Reads the run settings' hop-height table (Levels::MultiRange): which fractional point a hop duration
// falls on, and the height at a fractional point, blended between neighbours by the switch curve.
#include "levels/HopConfigFields.h"

namespace Ryzo::Scripts::Gameplay::Player {

class MultiRange {
 public:
  // Reads range, which must outlive this view.
  explicit MultiRange(const Levels::MultiRange& range) : _range(&range) {}

  // Fractional point index of time seconds (scaled by timeScale): 0 at or below the first point, the
  // last index at or past the last point; 0 for a table of fewer than two points.
  float GetIndex(float time) const;
  // World units of height at a fractional point index, times distanceScale; 0 for an empty table.
  float GetDistance(float index) const;

 private:
  const Levels::MultiRange* _range;
};

}  // namespace Ryzo::Scripts::Gameplay::Player
