/*
 * Supplies the first-start defaults, from the shipped asset when there is one and otherwise from
 * the in-class member values, and reads such a set from JSON, where one bad member refuses the
 * whole.
 */
#include "manager/GamePrefConfigs.h"

namespace Ryzo::Scripts::Manager {

const GamePrefConfigs& GamePrefConfigs::Get() {
  static const GamePrefConfigs fresh;
  // Asked again on each call, so an asset that turns up later takes over from the fallback.
  if (const GamePrefConfigs* shipped = Instance()) return *shipped;
  return fresh;
}

std::optional<GamePrefConfigs> GamePrefConfigs::FromJson(const nlohmann::json& json, std::string& error) {
  if (!json.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  GamePrefConfigs configs;
  try {
    if (json.contains("firstPlay")) json.at("firstPlay").get_to(configs.firstPlay);
    if (json.contains("playerRendererID")) json.at("playerRendererID").get_to(configs.playerRendererID);
    if (json.contains("playingSong")) json.at("playingSong").get_to(configs.playingSong);
    if (json.contains("coinPlayer")) json.at("coinPlayer").get_to(configs.coinPlayer);
    if (json.contains("rewardCoinAfterRate")) json.at("rewardCoinAfterRate").get_to(configs.rewardCoinAfterRate);
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return configs;
}

}  // namespace Ryzo::Scripts::Manager
