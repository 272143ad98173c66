/*
 * Builds a curve asset from JSON, giving either a complete asset or none.
 */
#include "toolkit/AnimationCurveObject.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace Vel_Package {

std::optional<AnimationCurveObject> AnimationCurveObject::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  AnimationCurveObject asset;
  try {
    // value() falls back to the given default when the member is missing but throws when its type
    // is wrong, which the catch below turns into no asset.
    asset.valueScale = json.value("valueScale", asset.valueScale);
    if (auto keys = json.find("curve"); keys != json.end()) {
      if (!keys->is_array()) return std::nullopt;
      std::vector<engine::Keyframe> frames;
      for (const auto& key : *keys) {
        if (!key.is_object()) return std::nullopt;
        engine::Keyframe frame;
        frame.time = key.value("time", frame.time);
        frame.value = key.value("value", frame.value);
        frame.inTangent = key.value("inTangent", frame.inTangent);
        frame.outTangent = key.value("outTangent", frame.outTangent);
        frames.push_back(frame);
      }
      // Reached only when each key was readable. Without a "curve" member the default curve stays.
      asset.curve = engine::AnimationCurve(std::move(frames));
    }
  } catch (const nlohmann::json::exception&) {
    // A member of the wrong type.
    return std::nullopt;
  }
  return asset;
}

}  // namespace Vel_Package
