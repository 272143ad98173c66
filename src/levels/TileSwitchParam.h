#pragma once
// The authored limits of the lateral layout: switch speeds, drift, steps, noise and replacement odds.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace Ryzo::Scripts::Levels {

// The interval speed - noiseRange .. speed + noiseRange, drawn with weight randomRatio.
struct SwitchSpeed {
  float speed = 0;        // layout units per second
  float noiseRange = 0;   // layout units per second
  float randomRatio = 0;  // weight
};

// Replaces a switch and absorbs some of the switches after it.
struct SwitchReplace {
  struct IntRange {
    int min = 0;
    int max = 0;
  };
  float ratio = 0;           // chance of this replacement, 0 .. 1
  IntRange range;            // how many following switches it absorbs
  engine::AnimationCurve rangeCurve;  // shapes the draw within range, over 0 .. 1

  // How many switches to absorb: a draw of the platform's random source through rangeCurve.
  int New() const;
};

struct BackBone {
  std::vector<SwitchSpeed> speed;  // drift speeds
};

struct TileSwitchParam {
  float tileGenerateRange = 0.6f;  // lane units per layout unit
  std::vector<SwitchSpeed> speed;
  float minSwitchDistance = 0.15f;  // layout units
  float tileNoiseXDistance = 0.1f;  // layout units
  float sameDirectionRatio = 0.5f;  // 0 .. 1
  SwitchReplace crossDirectionRatio;
  SwitchReplace straightDirectionRatio;
  BackBone backBone;

  // Reads the asset's JSON object. Missing fields keep the defaults above; keys starting with "_" are
  // notes for authors and skipped. Wrong types, unknown keys and tables that could never give a
  // nonzero speed are refused with a message in error.
  static std::optional<TileSwitchParam> FromJson(const nlohmann::json& json, std::string& error);
  // Reads the asset file (JSON text) at path.
  static std::optional<TileSwitchParam> Load(const std::string& path, std::string& error);
};

}  // namespace Ryzo::Scripts::Levels
