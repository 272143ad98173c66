#pragma once
// The publisher's bridge: at start it runs the consent step (which then starts the adverts); the game
// sends its named events and opens its store page through it.
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "services/AnalyticsManager.h"
#include "services/BridgeInstance.h"
#include "services/GDPRScript.h"

namespace Ryzo::Scripts::Services {

class PelboBridge : public BridgeInstance<PelboBridge> {
 public:
  static constexpr int kTargetFrameRate = 60;

  // Setting: the game's page in the app store.
  std::string url = "https://store.example.com/apps/pulsehop";
  engine::Ref<AnalyticsManager> analyticsManager;
  engine::Ref<GDPRScript> gdprScript;

  void LogEvent(std::string_view name);
  // Opens url through the operating system; false when it could not be handed over.
  bool RateGame();

 protected:
  void Start() override;
};

}  // namespace Ryzo::Scripts::Services
