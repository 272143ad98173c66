/*
 * Undoes what a tile did to its look: ground and effects reset themselves, then the visible part
 * returns to zero offset, no turn and unit scale.
 */
#include "gameplay/arena/tile/TileLook.h"

#include "engine/core/SceneObject.h"
#include "gameplay/arena/tile/TileFX.h"
#include "gameplay/arena/tile/TileGround.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

void TileLook::Restore() {
  if (TileGround* ground = tileGround.Get()) ground->Restore();
  if (TileFX* fx = tileFX.Get()) fx->Restore();
  if (engine::Transform* visible = renderers.Get()) {
    visible->SetLocalPosition(glm::vec3(0.0f));
    visible->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    visible->SetLocalScale(glm::vec3(1.0f));
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
