#pragma once
// One look of the character: its id and the scene object that carries it (with its own state machine).
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Ryzo::Scripts::Gameplay::Player {

struct CharacterRenderer {
  int characterID = 0;
  engine::Ref<engine::SceneObject> characterObject;

  int CharacterID() const { return characterID; }
  const engine::Ref<engine::SceneObject>& CharacterObject() const { return characterObject; }
};

}  // namespace Ryzo::Scripts::Gameplay::Player
