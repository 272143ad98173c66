#include "engine/render/GroundShadow.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Just above the ground, so the ground never covers it.
constexpr float kLift = 0.03f;
// How far the caster may sink before the shadow goes: a landing squash is not a fall.
constexpr float kBelowGround = 0.3f;

}  // namespace

void GroundShadow::LateUpdate() {
  auto* sprite = gameObject().GetComponent<SpriteRenderer>();
  Transform* parent = transform().parent();
  if (!sprite || !parent) return;
  const float above = height ? height() : 0.0f;
  transform().SetLocalPosition({0.0f, kLift - above, 0.0f});
  const float rise = std::clamp(above / fadeHeight, 0.0f, 1.0f);
  transform().SetLocalScale(glm::vec3(1.0f - 0.45f * rise));
  bool fallen = false;
  if (caster) fallen = glm::dot(caster->position() - transform().position(), parent->up()) < -kBelowGround;
  sprite->color.a = fallen ? 0.0f : alpha * (1.0f - 0.7f * rise);
  if (fallen == !_aboveGroundOrders.empty()) return;
  if (fallen) {
    for (const auto& part : casterSprites) {
      _aboveGroundOrders.push_back(part ? part->sortingOrder : 0);
      if (part) part->sortingOrder = belowGroundOrder;
    }
  } else {
    for (std::size_t i = 0; i < casterSprites.size(); ++i)
      if (casterSprites[i]) casterSprites[i]->sortingOrder = _aboveGroundOrders[i];
    _aboveGroundOrders.clear();
  }
}

}  // namespace engine
