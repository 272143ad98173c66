/*
 * Fills an achievement's data from two sources. from_json copies the members that a JSON object
 * has, while SetID sets just the type, from the second word of an asset name. Neither checks the
 * number against the listed Achieves values.
 */
#include "achievement/AchieveData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "levels/FuncString.h"

namespace Ryzo::Scripts::Achievement {

void AchieveData::SetID(std::string_view assetName) {
  const std::size_t blank = assetName.find(' ');
  std::string_view second = blank == std::string_view::npos ? std::string_view{} : assetName.substr(blank + 1);
  // The word ends at the next blank or at the end of the name, so "Goal 12 old" gives "12".
  second = second.substr(0, second.find(' '));
  achieveType = static_cast<Achieves>(Levels::FuncString::ParseInt(second));
}

void from_json(const nlohmann::json& json, AchieveData& data) {
  if (!json.is_object()) throw std::invalid_argument("an achievement is an object");
  if (json.contains("achieveType")) data.achieveType = static_cast<Achieves>(json.at("achieveType").get<int>());
  if (json.contains("description")) json.at("description").get_to(data.description);
  if (json.contains("reward")) json.at("reward").get_to(data.reward);
  if (json.contains("completeValue")) json.at("completeValue").get_to(data.completeValue);
  if (json.contains("defaultValue")) json.at("defaultValue").get_to(data.defaultValue);
}

}  // namespace Ryzo::Scripts::Achievement
