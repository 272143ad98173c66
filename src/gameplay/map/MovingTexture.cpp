/*
 * Sets a sprite's vertical texture offset from the run clock on each frame outside Ready.
 */
#include "gameplay/map/MovingTexture.h"

#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Map {

void MovingTexture::Start() { _renderer = GetComponent<engine::SpriteRenderer>(); }

void MovingTexture::Update() {
  Main::HopController* controller = HopController();
  engine::SpriteRenderer* renderer = _renderer.Get();
  if (!controller || !renderer || controller->CurrentGameState() == Main::GameState::Ready) return;
  // Computed from total time, not accumulated: 10 s at -0.05 gives -0.5.
  renderer->mainTextureOffset = {0.0f, controller->TimePlaying() * scrollY};
}

}  // namespace Ryzo::Scripts::Gameplay::Map
