#include "scenes/CharacterTemplate.h"

#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/player/CharacterActionController.h"
#include "gameplay/player/CharacterAnimationController.h"
#include "gameplay/player/CharacterStateMachine.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::SceneObject;
using Gameplay::Player::CharacterActionController;
using Gameplay::Player::CharacterAnimationController;
using Gameplay::Player::CharacterMainController;

// Clip lengths, which also pick the clip by hop duration. At 120 to 140 bpm an eighth note (0.21 to
// 0.25 s) is a short hop, a beat (0.43 to 0.5 s) a normal one and anything longer a long one, so each
// clip plays near its natural speed in most songs; past 1 s a long hop only slows its clip down.
constexpr float kShortJumpSeconds = 0.3f;
constexpr float kNormalJumpSeconds = 0.6f;
constexpr float kLongJumpSeconds = 1.0f;

// World units across the ball: half a tile, easy to follow from the far lens, and a Perfect still lands
// visibly inside the tile.
constexpr float kBallSize = 2.0f;

SceneObject& Look(SceneObject& body, const char* name, engine::Color color,
                  const std::shared_ptr<const engine::AnimatorController>& machine) {
  SceneObject& look = SceneObject::Create(name, &body.transform());
  // Sits on the path: the sprite's centre half a ball above the landing point.
  look.transform().SetLocalPosition({0, kBallSize / 2, 0});
  auto& sprite = look.AddComponent<engine::SpriteRenderer>();
  sprite.color = color;
  sprite.size = {kBallSize, kBallSize};
  sprite.sortingOrder = 10;
  look.AddComponent<engine::Animator>().SetController(machine);
  return look;
}

// A soft dark disc on the road under the ball, a little wider than it: the hop's height reads from it.
void Shadow(SceneObject& root, CharacterMainController& main, engine::Transform& body) {
  // The ground's sprite draws at -10: a fallen ball goes under it.
  SceneObject& object = SceneObject::Create("Shadow", &root.transform());
  object.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // lies flat on the path
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.color = engine::Color{0.02f, 0.02f, 0.05f, 0.5f};
  sprite.size = {kBallSize * 1.5f, kBallSize * 1.5f};
  sprite.sortingOrder = 5;  // over the tiles, under the ball
  auto& shadow = object.AddComponent<engine::GroundShadow>();
  shadow.height = [character = engine::Ref<CharacterMainController>(&main)] {
    return character ? character->YPosition() : 0.0f;
  };
  shadow.caster = &body;
  for (const auto& look : main.characterRenderers)
    shadow.casterSprites.emplace_back(look.characterObject->GetComponent<engine::SpriteRenderer>());
}

engine::ParticleSystem& Trail(SceneObject& root) {
  auto& fx = SceneObject::Create("Ball Fly FX", &root.transform()).AddComponent<engine::ParticleSystem>();
  fx.main.loop = true;
  fx.main.startLifetime = 0.35f;
  fx.main.startSpeed = 0.5f;
  fx.main.startSize = 0.6f;
  fx.main.startColor = engine::Color{1.0f, 0.85f, 0.3f, 0.8f};
  fx.main.maxParticles = 64;
  fx.emission.rateOverTime.constant = 60;
  return fx;
}

}  // namespace

engine::Template<CharacterMainController> CharacterTemplate() {
  return []() -> CharacterMainController& {
    SceneObject& root = SceneObject::Create("Character");
    auto& main = root.AddComponent<CharacterMainController>();
    auto& action = root.AddComponent<CharacterActionController>();
    auto& animation = root.AddComponent<CharacterAnimationController>();
    action.timeAnimShortJump = kShortJumpSeconds;
    action.timeAnimNormalJump = kNormalJumpSeconds;
    action.timeAnimLongJump = kLongJumpSeconds;
    main.actionController = &action;
    action.characterMainController = &main;
    action.animationController = &animation;
    animation.characterMainController = &main;

    SceneObject& body = SceneObject::Create("Body", &root.transform());
    action.body = &body.transform();
    const auto machine =
        Gameplay::Player::CharacterStateMachine(kShortJumpSeconds, kNormalJumpSeconds, kLongJumpSeconds);
    main.characterRenderers = {
        {kDefaultLookID, &Look(body, "Ball White", engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, machine)},
        {kPinkLookID, &Look(body, "Ball Pink", engine::Color{1.0f, 0.55f, 0.75f, 1.0f}, machine)},
    };
    main.ballFlyFX = &Trail(root);
    Shadow(root, main, body.transform());
    return main;
  };
}

}  // namespace Ryzo::Scripts::Scenes
