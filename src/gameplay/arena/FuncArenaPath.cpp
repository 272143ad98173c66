/*
 * Computes the swing directly from the time, with no state kept between calls.
 */
#include "gameplay/arena/FuncArenaPath.h"

#include <cmath>

namespace Ryzo::Scripts::Gameplay::Arena {

float FuncArenaPath::GetXPosition(float currentTimestamp, float originTimestamp, float originXPosition,
                                  float sideMoveSpeed) {
  // The wave repeats every 4 units; the remainder is shifted into -2 to 2 and mirrored at 1 and
  // -1. From 0 at speed 1, time 1.5 gives 0.5 and time 3 gives -1.
  float a = std::fmod((currentTimestamp - originTimestamp) * sideMoveSpeed + originXPosition, 4.0f);
  if (a < -2) a += 4;
  if (a > 2) a -= 4;
  if (a > 1) return 2 - a;
  if (a < -1) return -2 - a;
  return a;
}

float FuncArenaPath::GetXPosition(float currentTimestamp, float originTimestamp, float originXPosition,
                                  float sideMoveSpeed, float clampX) {
  return GetXPosition(currentTimestamp, originTimestamp, originXPosition / clampX, sideMoveSpeed / clampX) * clampX;
}

}  // namespace Ryzo::Scripts::Gameplay::Arena
