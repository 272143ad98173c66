#pragma once
// The looks' state machine asset: Idle and every jump variant (short 1-2, normal 1-3, long 1-3), each
// entered from any state when its kind's bool is set and its index matches, so a new variant restarts
// the clip. Jump clips last the given seconds at speed 1 and play at "Speed Multiplier".
#include <memory>

#include "engine/animation/Animator.h"

namespace Ryzo::Scripts::Gameplay::Player {

std::shared_ptr<const engine::AnimatorController> CharacterStateMachine(float shortJump, float normalJump,
                                                                       float longJump);

}  // namespace Ryzo::Scripts::Gameplay::Player
