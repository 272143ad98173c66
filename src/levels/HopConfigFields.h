#pragma once
// The run's settings: speeds, distances, fade times and smoothing that the arena, the character and the
// camera read. Loaded once from the shipped asset and never changed during a run.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "toolkit/AnimationCurveObject.h"

namespace Ryzo::Scripts::Levels {

// Hop height as a function of hop duration, as authored; the character reads it.
struct MultiRange {
  struct Point {
    float time = 0;      // seconds of hop
    float distance = 0;  // world units of height
  };
  // Blend between neighbouring points, over 0 .. 1.
  engine::AnimationCurve switchCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float timeScale = 1;
  float distanceScale = 1;
  std::vector<Point> curve;  // sorted by time
};

struct HopConfigFields {
  float runSpeed = 55;      // world units per second along the path
  float viewRange = 14.5f;  // world units per lane unit
  float lockAt = 1;         // seconds ahead the character looks
  float manScaleX = 1;      // lane units, the character's lateral limit
  bool isImmortal = false;  // a miss does not end the run
  MultiRange upHeightRange;
  float endHeight = 12;        // world units of rise in the end flight
  float endCurveDuration = 1;  // seconds; kept with the end-flight settings
  Vel_Package::AnimationCurveObject endCurve;        // end-flight height over its progress 0 .. 1
  float lookAt = 1;            // seconds ahead the camera looks
  float xPositionSmoothness = 7;
  float xPositionEnlarge = 0.67f;
  float lookAtEnlarge = 0.67f;
  float yPositionSmoothness[3] = {16, 3, 2};  // the first smooths the camera's height; the others are kept
  float startDistance = 0;                    // world units of path before run time 0
  float worldSpaceTileSize = 3.975f;          // world units, tile width for the landing check
  float startTileDuration = 2.25f;            // seconds before its time a tile comes into view
  float endTileDuration = 0.15f;              // seconds after its span a tile leaves the view
  float showColorTileDuration = 0.25f;        // seconds
  float rangeX[2] = {25, 35};                 // world units, decorations' distance band from the path centre
  float startDecorDuration = 2.25f;           // seconds
  float endDecorDuration = 0.15f;             // seconds
  float showColorDecorDuration = 0.25f;       // seconds
  float showColorMapDuration = 0.25f;         // seconds

  float RunSpeed() const { return runSpeed; }
  float ViewRange() const { return viewRange; }
  float LockAt() const { return lockAt; }
  float ManScaleX() const { return manScaleX; }
  bool IsImmortal() const { return isImmortal; }
  const MultiRange& UpHeightRange() const { return upHeightRange; }
  float EndHeight() const { return endHeight; }
  float EndCurveDuration() const { return endCurveDuration; }
  const Vel_Package::AnimationCurveObject& EndCurve() const { return endCurve; }
  float LookAt() const { return lookAt; }
  float XPositionSmoothness() const { return xPositionSmoothness; }
  float XPositionEnlarge() const { return xPositionEnlarge; }
  float LookAtEnlarge() const { return lookAtEnlarge; }
  const float (&YPositionSmoothness() const)[3] { return yPositionSmoothness; }
  float StartDistance() const { return startDistance; }
  float WorldSpaceTileSize() const { return worldSpaceTileSize; }
  float StartTileDuration() const { return startTileDuration; }
  float EndTileDuration() const { return endTileDuration; }
  float ShowColorTileDuration() const { return showColorTileDuration; }
  const float (&RangeX() const)[2] { return rangeX; }
  float StartDecorDuration() const { return startDecorDuration; }
  float EndDecorDuration() const { return endDecorDuration; }
  float ShowColorDecorDuration() const { return showColorDecorDuration; }
  float ShowColorMapDuration() const { return showColorMapDuration; }

  // Reads the asset's JSON object: absent fields keep the defaults above, keys starting with "_" are
  // notes for authors; wrong types and unknown keys are refused with a message in error.
  static std::optional<HopConfigFields> FromJson(const nlohmann::json& json, std::string& error);
  static std::optional<HopConfigFields> Load(const std::string& path, std::string& error);
};

}  // namespace Ryzo::Scripts::Levels
