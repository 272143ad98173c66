#pragma once
// SpriteRenderer: a flat textured rectangle in the world. Data only for now: it holds what a sprite
// looks like (texture, tint with alpha, size, order, blend, scrolled texture offset) so game code and
// tests can read it; drawing it through the Renderer comes later.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  TextureId texture = kNoTexture;  // none draws plain white, tinted by color
  Color color = Color::White();    // tint; alpha fades the sprite
  int sortingOrder = 0;            // lower draws first
  BlendMode blend = BlendMode::Alpha;
  glm::vec2 size{1.0f, 1.0f};  // world units, before the transform's scale
  // Shift of the texture coordinates (texture widths); a repeating texture scrolls with it.
  glm::vec2 mainTextureOffset{0.0f, 0.0f};

  // Drawn this frame: enabled on an active object and not fully transparent.
  bool IsVisible() const { return isActiveAndEnabled() && color.a > 0.0f; }
  // The texture rectangle the sprite samples, after the offset.
  UvRect Uv() const { return UvRect{}.Offset(mainTextureOffset); }
};

}  // namespace engine
