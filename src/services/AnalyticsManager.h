#pragma once
// The analytics and remote-configuration component: checks the service at start, fetches the remote
// values and keeps "game_rate_dialog" as RateType (1: rating the game pays coins), and sends the game's
// named events.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/AnalyticsService.h"

namespace Ryzo::Scripts::Services {

class AnalyticsManager : public engine::Component {
 public:
  static constexpr std::string_view kRateTypeKey = "RateType";
  static constexpr std::string_view kRateDialogValue = "game_rate_dialog";

  engine::Ref<AnalyticsService> service;
  // Where the dependency check stands; Available once it passed.
  DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

  // Persistent, 0 when missing.
  static int RateType();
  static void SetRateType(int value);

  void FetchDataAsync();
  void FetchComplete(TaskOutcome task);
  void GetData();
  void LogGameEvent(std::string_view name);

 protected:
  void Start() override;
};

}  // namespace Ryzo::Scripts::Services
