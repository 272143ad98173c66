#pragma once
// First-start defaults of the player's state: the one GamePrefConfigs data asset of the built-in
// resources. Members start with the values of a newly made asset; the shipped asset sets its own.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "toolkit/VelScriptableSingleton.h"

namespace Ryzo::Scripts::Manager {

class GamePrefConfigs : public Vel_Package::VelScriptableSingleton<GamePrefConfigs> {
 public:
  bool FirstPlay() const { return firstPlay; }
  int PlayerRendererID() const { return playerRendererID; }
  // AssetID of the song selected on first start.
  const std::string& PlayingSong() const { return playingSong; }
  int CoinPlayer() const { return coinPlayer; }
  // Coins paid for rating the game.
  int RewardCoinAfterRate() const { return rewardCoinAfterRate; }

  // The shipped asset, or a new asset's values when the resources hold none.
  static const GamePrefConfigs& Get();

  // Missing members keep a new asset's values; a member of the wrong type refuses the asset.
  static std::optional<GamePrefConfigs> FromJson(const nlohmann::json& json, std::string& error);

  bool firstPlay = true;
  int playerRendererID = 1;
  std::string playingSong = "everybody move - leval polka";
  int coinPlayer = 0;
  int rewardCoinAfterRate = 8000;
};

}  // namespace Ryzo::Scripts::Manager
