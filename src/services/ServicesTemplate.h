#pragma once
// The services object of the start scene: the advert, consent and analytics components and the
// publisher's bridge, wired to the stand-in platforms, kept across scene loads. Its first frame starts
// the consent step, which then starts the adverts.
#include "engine/core/Transform.h"
#include "services/AdsBridge.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/GDPRScript.h"
#include "services/PelboBridge.h"
#include "services/standin/StandInAdNetwork.h"
#include "services/standin/StandInAnalytics.h"
#include "services/standin/StandInConsent.h"
#include "services/standin/StandInScenario.h"

namespace Ryzo::Scripts::Services {

// Every part of the object, valid while it lives.
struct ServicesObject {
  PelboBridge& pelboBridge;
  AdsBridge& adsBridge;
  AdsManager& adsManager;
  GDPRScript& gdprScript;
  AnalyticsManager& analyticsManager;
  StandInAdNetwork& network;
  StandInConsent& consent;
  StandInAnalytics& analytics;
};

// A root of the scene being built (or the active scene) named "Services".
ServicesObject CreateServices(const StandInScenario& scenario = {});

}  // namespace Ryzo::Scripts::Services
