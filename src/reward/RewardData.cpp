/*
 * Fills a RewardData from JSON and derives its id from an asset name. Absent members keep the
 * value the object already holds, while a refused value throws and leaves the members read before
 * it changed.
 */
#include "reward/RewardData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "levels/FuncString.h"

namespace Ryzo::Scripts::Reward {
namespace {

RewardGetType ReadGetType(const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    if (name == "Gift") return RewardGetType::Gift;
    if (name == "ADS") return RewardGetType::ADS;
    if (name == "Coin") return RewardGetType::Coin;
    if (name == "Free") return RewardGetType::Free;
  } else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() <= 3) {
    // The enum runs from 0 to 3 without gaps, so the range check above makes the cast valid.
    return static_cast<RewardGetType>(value.get<int>());
  }
  // Unmatched strings end here too, since names are compared by exact case: "ads" is refused, as
  // is the number 4.
  throw std::invalid_argument("rewardGetType is none of Gift, ADS, Coin, Free");
}

}  // namespace

void RewardData::SetID(std::string_view assetName) {
  const std::size_t blank = assetName.find(' ');
  std::string_view second = blank == std::string_view::npos ? std::string_view{} : assetName.substr(blank + 1);
  // Cuts at the next blank, so "Reward 12 old" gives "12". A name without a blank leaves an empty
  // view to parse.
  second = second.substr(0, second.find(' '));
  rewardID = Levels::FuncString::ParseInt(second);
}

void from_json(const nlohmann::json& json, RewardData& data) {
  if (!json.is_object()) throw std::invalid_argument("a reward is an object");
  if (json.contains("rewardID")) json.at("rewardID").get_to(data.rewardID);
  if (json.contains("description")) json.at("description").get_to(data.description);
  if (json.contains("rewardType")) {
    if (json.at("rewardType") != 0 && json.at("rewardType") != "Coin")
      throw std::invalid_argument("rewardType is not Coin");
    data.rewardType = RewardType::Coin;
  }
  if (json.contains("rewardGetType")) data.rewardGetType = ReadGetType(json.at("rewardGetType"));
  if (json.contains("defaultGet")) json.at("defaultGet").get_to(data.defaultGet);
  if (json.contains("coinGet")) json.at("coinGet").get_to(data.coinGet);
}

}  // namespace Ryzo::Scripts::Reward
