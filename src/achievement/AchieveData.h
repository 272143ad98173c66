#pragma once
// One achievement as authored (assets/Achievements/<name>.json).
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "achievement/Achieves.h"
#include "engine/storage/Asset.h"

namespace Ryzo::Scripts::Achievement {

struct AchieveData {
  Achieves achieveType = Achieves::UnlockASong;
  std::string description;  // shown on the achievements screen
  int reward = 0;           // coins paid on collection
  int completeValue = 0;    // the goal of the counter
  int defaultValue = 0;     // the counter on first start

  // Authoring aid: the type from an asset name "<word> <number>"; 0 when the number does not parse.
  void SetID(std::string_view assetName);
};

// achieveType is read as its number; missing members keep their defaults.
void from_json(const nlohmann::json& json, AchieveData& data);

}  // namespace Ryzo::Scripts::Achievement

template <>
struct engine::AssetLoader<Ryzo::Scripts::Achievement::AchieveData>
    : engine::JsonDataLoader<Ryzo::Scripts::Achievement::AchieveData> {};
