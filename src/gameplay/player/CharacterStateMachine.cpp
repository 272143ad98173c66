/*
 * Builds the animator asset that CharacterAnimationController steers through its parameters. One
 * Idle state and a table of jump kinds are expanded into states, each with a transition that
 * carries the matching conditions. The names come from the controller's constants, so both sides
 * hash the same strings.
 */
#include "gameplay/player/CharacterStateMachine.h"

#include <string>

#include "gameplay/player/CharacterAnimationController.h"

namespace Ryzo::Scripts::Gameplay::Player {

namespace {
using Anim = CharacterAnimationController;
}  // namespace

std::shared_ptr<const engine::AnimatorController> CharacterStateMachine(float shortJump, float normalJump,
                                                                       float longJump) {
  using engine::AnimatorConditionMode;
  using Type = engine::AnimatorControllerParameterType;
  auto machine = std::make_shared<engine::AnimatorController>();
  // The speed defaults to 1 so that a jump clip runs at its natural length until a multiplier is
  // set.
  machine->parameters = {{.name = Anim::IdleName, .type = Type::Bool},
                         {.name = Anim::JumpShortName, .type = Type::Bool},
                         {.name = Anim::JumpNormalName, .type = Type::Bool},
                         {.name = Anim::JumpLongName, .type = Type::Bool},
                         {.name = Anim::ShortIndexName, .type = Type::Int},
                         {.name = Anim::NormalIndexName, .type = Type::Int},
                         {.name = Anim::LongIndexName, .type = Type::Int},
                         {.name = Anim::SpeedMultiplierName, .type = Type::Float, .defaultFloat = 1}};
  // Idle has no speed parameter, so the multiplier left over from a hop does not affect it.
  machine->states.push_back({.name = "Idle", .length = 1, .loop = true});
  machine->transitions.push_back({.to = "Idle", .conditions = {{Anim::IdleName, AnimatorConditionMode::If}}});
  // The variant counts must cover the indices the controller sends: an index without a state here
  // would match no transition, and the clip would not change.
  const struct {
    const char* flag;
    const char* index;
    int variants;
    float length;
  } kinds[] = {{Anim::JumpShortName, Anim::ShortIndexName, 2, shortJump},
               {Anim::JumpNormalName, Anim::NormalIndexName, 3, normalJump},
               {Anim::JumpLongName, Anim::LongIndexName, 3, longJump}};
  for (const auto& kind : kinds) {
    for (int v = 1; v <= kind.variants; ++v) {
      // For the short kind and v = 2 this gives "Jump Short 2", entered when "Jump Short" is true
      // and "Jump Short Index" equals 2.
      const std::string state = std::string(kind.flag) + " " + std::to_string(v);
      machine->states.push_back({.name = state, .length = kind.length, .speedParameter = Anim::SpeedMultiplierName});
      machine->transitions.push_back({.to = state,
                                      .conditions = {{kind.flag, AnimatorConditionMode::If},
                                                     {kind.index, AnimatorConditionMode::Equals, float(v)}}});
    }
  }
  machine->defaultState = "Idle";
  return machine;
}

}  // namespace Ryzo::Scripts::Gameplay::Player
