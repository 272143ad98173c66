#pragma once

namespace Ryzo::Scripts::Gameplay::Arena {

// The side-to-side swing of moving tiles: a triangle wave that passes originXPosition at originTimestamp,
// moves at sideMoveSpeed and bounces between -1 and 1 (between -clampX and clampX in the scaled form).
class FuncArenaPath {
 public:
  static float GetXPosition(float currentTimestamp, float originTimestamp, float originXPosition, float sideMoveSpeed);
  static float GetXPosition(float currentTimestamp, float originTimestamp, float originXPosition, float sideMoveSpeed,
                            float clampX);
};

}  // namespace Ryzo::Scripts::Gameplay::Arena
