/*
 * Passes the game's calls on to the analytics and consent components, skipping one that is not
 * set. Start fixes the frame rate, then begins the consent step.
 */
#include "services/PelboBridge.h"

#include "engine/core/Time.h"
#include "engine/platform/OpenURL.h"

namespace Ryzo::Scripts::Services {

void PelboBridge::Start() {
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  if (gdprScript) gdprScript->CallGDPR();
}

void PelboBridge::LogEvent(std::string_view name) {
  if (analyticsManager) analyticsManager->LogGameEvent(name);
}

bool PelboBridge::RateGame() { return engine::OpenURL(url); }

}  // namespace Ryzo::Scripts::Services
