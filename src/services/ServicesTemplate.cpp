#include "services/ServicesTemplate.h"

#include "engine/core/SceneObject.h"

namespace Ryzo::Scripts::Services {

ServicesObject CreateServices(const StandInScenario& scenario) {
  engine::SceneObject& root = engine::SceneObject::Create("Services");
  engine::SceneObject& platforms = engine::SceneObject::Create("Stand-in Platforms", &root.transform());
  auto& network = platforms.AddComponent<StandInAdNetwork>();
  network.scenario = scenario;
  auto& consent = platforms.AddComponent<StandInConsent>();
  consent.scenario = scenario.consent;
  auto& analytics = platforms.AddComponent<StandInAnalytics>();
  analytics.scenario = scenario.analytics;

  auto& adsManager = root.AddComponent<AdsManager>();
  adsManager.platform = &network;
  adsManager.analytics = &analytics;
  auto& adsBridge = root.AddComponent<AdsBridge>();
  adsBridge.adsManager = &adsManager;
  auto& gdprScript = root.AddComponent<GDPRScript>();
  gdprScript.consent = &consent;
  auto& analyticsManager = root.AddComponent<AnalyticsManager>();
  analyticsManager.service = &analytics;
  auto& pelboBridge = root.AddComponent<PelboBridge>();
  pelboBridge.analyticsManager = &analyticsManager;
  pelboBridge.gdprScript = &gdprScript;
  // The order must match the members of ServicesObject, since the references are bound by
  // position.
  return {pelboBridge, adsBridge, adsManager, gdprScript, analyticsManager, network, consent, analytics};
}

}  // namespace Ryzo::Scripts::Services
