#pragma once
// UIParticleSystem: draws the particle system on its object as part of a canvas, between the graphics
// before and after it in hierarchy order, clipped by masks and faded by canvas groups like any other
// graphic. It puts the system in its object's local space, so positions, sizes and speeds are the
// canvas's layout units and the effect moves, scales and scrolls with its element. Switched to world
// space, its particles stay where they were born on the screen as the element moves (a trail); their
// positions and speeds are then screen pixels. Its look (texture, size and fade over life, drift) is
// the ParticleArt on the same object, if any; otherwise soft glows drawn additively. The graphic's
// colour multiplies every particle's. It takes no pointer by default.
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;

class UIParticleSystem : public Graphic {
 public:
  UIParticleSystem() { raycastTarget = false; }  // an effect over a button lets presses through

  // The system drawn: the object's own, added when it has none. Usable before the object is first
  // active (templates configure their effects while still being built); the first call, or Awake,
  // switches the system to local space once.
  ParticleSystem& system();

  void PopulateGeometry(std::vector<UIPolygon>& out) override;
  TextureId MainTexture(Renderer& renderer) override;

 protected:
  void Awake() override;

 private:
  bool _placedLocally = false;  // the system was switched to local space
};

}  // namespace engine
