#include "gameplay/main/HopController.h"

#include "engine/core/Assert.h"
#include "engine/core/Time.h"

namespace Ryzo::Scripts::Gameplay::Main {

Levels::HopMusicData& HopController::MainData() const {
  PH_ASSERT(_mainData, "the level is built by Init; a test arena sets it with SetMainData");
  return *_mainData;
}

void HopController::Update() {
  if (_currentGameState == GameState::Ready) _timeDelayTouch += engine::Time::deltaTime();
}

}  // namespace Ryzo::Scripts::Gameplay::Main
