#pragma once
// The character as an object template: placement, hop and animation controllers on the root, the body
// that tumbles away on a fall, one look per character id (each with its own state machine) and the
// perfect trail. Instantiate it under the arena root; the run controller's characterMainController is
// the result.
#include "engine/core/Template.h"
#include "gameplay/player/CharacterMainController.h"

namespace Ryzo::Scripts::Scenes {

// Look ids the template builds; 1 is every player's default.
inline constexpr int kDefaultLookID = 1;
inline constexpr int kPinkLookID = 2;

engine::Template<Gameplay::Player::CharacterMainController> CharacterTemplate();

}  // namespace Ryzo::Scripts::Scenes
