/*
 * Names the animation kinds that CharacterAnimationController switches between, plus None.
 */
#pragma once

namespace Ryzo::Scripts::Gameplay::Player {

enum class CharacterAnimationState { None = 0, Idle = 1, ShortJump = 2, NormalJump = 3, LongJump = 4 };

}  // namespace Ryzo::Scripts::Gameplay::Player
