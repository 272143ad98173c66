/*
 * Waits for the event that a run is set up, then gives each run controller it finds an autoplay
 * bot.
 */
#include "app/drive/BotPilot.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "gameplay/main/HopController.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace app::drive {

using Ryzo::Scripts::Gameplay::Bot::AutoplayBot;
using Ryzo::Scripts::Gameplay::Main::HopController;

// _self stores this object's address. The lambdas capture a weak copy, since a shared one would
// keep _self alive as long as the listener and leave it with a dangling address once the pilot is
// gone.
BotPilot::BotPilot(Ryzo::Scripts::Gameplay::Bot::BotMode mode, std::uint64_t seed)
    : _mode(mode), _seed(seed), _self(std::make_shared<BotPilot*>(this)) {
  const std::weak_ptr<BotPilot*> self = _self;
  Vel_Package::VelEventManager::StartListening(Vel_Package::EventID::Gameplay_OnInitializedGameplay,
                                               Vel_Package::VelCallback([self] { return !self.expired(); },
                                                                        [self] {
                                                                          if (auto pilot = self.lock())
                                                                            (*pilot)->OnRunReady();
                                                                        }));
}

void BotPilot::OnRunReady() {
  // The bot goes with its run: a child of the run controller's object.
  for (HopController* controller : engine::FindObjectsOfType<HopController>()) {
    engine::SceneObject& run = controller->gameObject();
    // A run that already has a bot, even an inactive one, is passed over, so a repeated event adds
    // no second. The seed advances only when a bot is added: from 7, the first gets 7 and the next
    // 8.
    if (run.GetComponentInChildren<AutoplayBot>(true)) continue;
    auto& holder = engine::SceneObject::Create("Autoplay Bot", &run.transform());
    holder.AddComponent<AutoplayBot>(engine::Ref<HopController>(controller), _mode, _seed++);
  }
}

}  // namespace app::drive
