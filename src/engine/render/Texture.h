#pragma once
// Texture handles and the sampling options a texture is created with.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/render/Image.h"

namespace engine {

// A texture owned by the render device; 0 names no texture (the renderer draws plain white instead).
using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

enum class TextureFilter { Linear, Nearest };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;  // Repeat for scrolling textures
  bool mipmaps = false;                   // for textures drawn much smaller than their size
};

// A region of a texture in texture coordinates (u right, v up, 0..1). A rect past 0..1 repeats the
// texture when it wraps; shifting it scrolls the picture.
struct UvRect {
  glm::vec2 min{0.0f, 0.0f};
  glm::vec2 max{1.0f, 1.0f};

  UvRect Offset(glm::vec2 offset) const { return {min + offset, max + offset}; }
  bool operator==(const UvRect&) const = default;
};

}  // namespace engine
