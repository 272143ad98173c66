#pragma once
// ParticleArt: how the particles of the system on the same object look when drawn. The simulation stays
// the particle system's; this only shapes the drawing: texture, size and alpha over each particle's life,
// and a drift of its own per particle (a fixed random direction), so a burst opens like a flower instead
// of rising as one line. A system without it draws soft white dots, additively.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleArt : public Component {
 public:
  TextureId texture = kNoTexture;  // none: SceneDraw's soft dot
  BlendMode blend = BlendMode::Additive;
  Color tint = Color::White();      // multiplies each particle's start colour
  float sizeScale = 1.0f;           // multiplies the start size (world units)
  float endSize = 1.0f;             // size at the end of life, as a fraction of the start size
  float fadeIn = 0.1f;              // fraction of the life spent fading in
  float fadeOut = 0.5f;             // fraction of the life spent fading out at its end
  float spread = 0.0f;              // drift speed, world units per second, in the particle's own direction
  glm::vec3 spreadAxes{1.0f, 1.0f, 1.0f};  // scales the drift direction per world axis (0 flattens it)
  float gravity = 0.0f;             // world units per second squared, pulling the drawn particle down
  bool stretch = false;             // long along its motion (streaks) instead of a square
  // Each particle starts at its own point of a box of these half extents (world units) around where it
  // was emitted, so ambient effects fill a space instead of leaving one point.
  glm::vec3 area{0.0f};
  glm::vec3 areaCentre{0.0f};  // where that box sits, world units from the emitter
  // Drawn around where the emitter is now rather than where it was at birth: effects carried along
  // with the view (sprays, petals) stay with it.
  bool followsEmitter = false;
  // Lies in the emitter's ground plane (its x and z axes), a little above it, and stays where it was
  // born instead of facing the viewer and flying off: a landing wave spreads over its tile rather than
  // standing half sunk in the ground.
  bool flat = false;
  int sortingOrder = 0;
};

}  // namespace engine
