#pragma once
// One reward as authored (assets/Rewards/<name>.json).
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/storage/Asset.h"
#include "reward/RewardType.h"

namespace Ryzo::Scripts::Reward {

struct RewardData {
  int rewardID = 0;  // also names the stored key
  std::string description;
  Reward::RewardType rewardType = Reward::RewardType::Coin;
  Reward::RewardGetType rewardGetType = Reward::RewardGetType::Gift;
  bool defaultGet = false;  // collected on first start
  int coinGet = 0;          // coins paid on collection

  // Authoring aid: the id from an asset name "<word> <number>"; 0 when the number does not parse.
  void SetID(std::string_view assetName);
};

// rewardType is read as its number; rewardGetType as its name ("ADS") or number.
void from_json(const nlohmann::json& json, RewardData& data);

}  // namespace Ryzo::Scripts::Reward

template <>
struct engine::AssetLoader<Ryzo::Scripts::Reward::RewardData>
    : engine::JsonDataLoader<Ryzo::Scripts::Reward::RewardData> {};
