#pragma once
// The drawing back end. The Renderer hands it one sorted, batched frame at a time; GlesDevice draws it
// with OpenGL ES 3.0, NullDevice keeps it for tests that run without a GPU.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/AlphaImage.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// Alpha and Additive draw with one premultiplied blend state (an additive quad is one whose output alpha
// is 0), so they share batches; only Opaque switches state.
enum class BlendMode : std::uint8_t {
  Alpha,     // ordinary transparency
  Additive,  // glows and sparks: adds light, never darkens
  Opaque,    // no blending; for full backgrounds
};

// One corner of a quad. uv is the GL texture coordinate (t = 0 is the picture's top row, as uploaded).
struct Vertex {
  glm::vec3 position;  // world units (layout units for screen views)
  glm::vec2 uv;
  std::uint32_t color;  // PackColor bytes
  float additive;       // 1 for Additive quads, else 0
};

// Consecutive quads with one texture and blend state: one draw call.
struct DrawBatch {
  TextureId texture;  // never kNoTexture: the renderer substitutes its white texture
  BlendMode blend;    // Opaque, or Alpha for the shared blended state (which also draws Additive quads)
  std::uint32_t firstQuad;
  std::uint32_t quadCount;
};

struct DrawPass {
  glm::mat4 viewProjection{1.0f};
  glm::ivec4 viewport{0};  // pixels: x, y from the bottom left, width, height
  bool clear = false;
  Color clearColor = Color::Black();
  std::uint32_t firstBatch = 0;
  std::uint32_t batchCount = 0;
};

// A whole frame: the framebuffer is cleared to the border colour (the letterbox bars), then every pass
// in order clears its viewport if it asks to and draws its batches. Quad i owns vertices 4i .. 4i+3
// (bottom left, bottom right, top right, top left).
struct DrawList {
  glm::ivec2 framebufferSize{0};
  Color borderColor = Color::Black();
  std::vector<DrawPass> passes;
  std::vector<DrawBatch> batches;
  std::vector<Vertex> vertices;

  void Clear();
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Uploads a picture; the id stays valid until DestroyTexture.
  virtual TextureId CreateTexture(const Image& image, const TextureOptions& options) = 0;
  // Replaces the whole content of a texture with a picture of the same size.
  virtual void UpdateTexture(TextureId texture, const Image& image) = 0;
  // The same for a coverage picture, sampled as white with that alpha and kept at one byte a texel.
  virtual TextureId CreateTexture(const AlphaImage& image, const TextureOptions& options) = 0;
  virtual void UpdateTexture(TextureId texture, const AlphaImage& image) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;

  virtual void Draw(const DrawList& frame) = 0;
  // Blocks until the GPU has done every command handed to it, so a frame's time can include its drawing;
  // a device without a GPU returns at once.
  virtual void Finish() {}
  // After each frame handed over: waits until the frame before it is done, so the CPU runs at most one
  // frame ahead and a GPU that lags (a software rasteriser on a busy machine) cannot pile up frames and
  // their memory without bound.
  virtual void LimitFramesAhead() {}
  // The pixels of the frame drawn last, top row first; empty when the device has none to read.
  virtual Image ReadPixels() = 0;
  // False for a device that draws nothing (tests and headless runs).
  virtual bool DrawsPixels() const = 0;
};

}  // namespace engine
