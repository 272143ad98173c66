#include "app/RunDresser.h"

#include <any>

#include "engine/core/Lifetime.h"
#include "gameplay/main/HopController.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace app {

namespace {
using Ryzo::Scripts::Manager::MapType;
using Vel_Package::EventID;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;
}  // namespace

RunDresser::RunDresser(engine::Renderer& renderer) : _renderer(renderer) {
  // The bus keeps its listeners for the process: they test that this dresser still lives.
  const std::weak_ptr<bool> alive = _alive;
  VelEventManager::StartListening(EventID::Gameplay_OnInitializedGameplay,
                                  VelCallback([alive] { return !alive.expired(); }, [this] { DressNewRun(); }));
  VelEventManager::StartListening(EventID::UIHome_OnMapChange,
                                  VelCallback([alive] { return !alive.expired(); }, [this] {
                                    const std::any sender = VelEventManager::GetSender(EventID::UIHome_OnMapChange);
                                    if (const auto* theme = std::any_cast<MapType>(&sender)) Prepare(*theme);
                                  }));
  Prepare(static_cast<MapType>(Ryzo::Scripts::Manager::GamePref::PlayingMapID()));
}

SceneArt& RunDresser::Prepare(MapType theme) {
  auto& art = _art[theme];
  if (!art) art = std::make_unique<SceneArt>(_renderer, theme);
  return *art;
}

void RunDresser::DressNewRun() {
  // Raised from inside the run's set-up, before the gameplay controller holds it: find the run itself.
  if (auto* run = engine::FindObjectOfType<Ryzo::Scripts::Gameplay::Main::HopController>())
    Prepare(run->MapType()).Dress(run->gameObject());
}

}  // namespace app
