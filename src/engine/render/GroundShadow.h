#pragma once
// GroundShadow: a soft shadow on the ground under something that hops above it. Its object is a flat
// sprite under a parent that stands `height()` above the ground (along the parent's up); it keeps to
// the ground, and shrinks and pales as the parent rises. Once the caster has dropped below the ground
// (a fall off the road) it is gone, and the caster's sprites draw under the ground, so the fall reads as
// going below the surface rather than resting on it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class GroundShadow : public Component {
 public:
  std::function<float()> height;                   // world units the parent stands above the ground; none: on it
  Ref<Transform> caster;                           // what casts it; below the ground, no shadow
  float alpha = 0.5f;                              // opacity with the parent on the ground
  float fadeHeight = 6.0f;                         // world units of rise over which it shrinks and pales to its least
  std::vector<Ref<SpriteRenderer>> casterSprites;  // drawn under the ground while the caster is below it
  int belowGroundOrder = -20;                      // their sorting order then: before the ground's

  void LateUpdate() override;

 private:
  std::vector<int> _aboveGroundOrders;  // the caster sprites' own orders, kept while they are sunk
};

}  // namespace engine
