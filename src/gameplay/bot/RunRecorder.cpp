#include "gameplay/bot/RunRecorder.h"

#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::Gameplay::Bot {

void RunRecorder::Awake() {
  using Vel_Package::EventID;
  using Vel_Package::VelCallback;
  using Vel_Package::VelEventManager;
  VelEventManager::StartListening(EventID::Gameplay_OnUpdateScoreGameplay, VelCallback(*this, [this] { OnScore(); }));
  VelEventManager::StartListening(EventID::Gameplay_OnEndGameplay,
                                  VelCallback(*this, [this] { _end = RunEnd::Finished; }));
  VelEventManager::StartListening(EventID::Gameplay_OnReviveGameplay,
                                  VelCallback(*this, [this] { _end = RunEnd::Revive; }));
}

void RunRecorder::OnScore() { ++_perfect; }

}  // namespace Ryzo::Scripts::Gameplay::Bot
