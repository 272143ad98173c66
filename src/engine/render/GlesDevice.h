#pragma once
// The OpenGL ES 3.0 render device: one shader (texture x vertex colour), textures premultiplied as they
// are uploaded (pictures come in straight alpha), one dynamic vertex buffer refilled every frame, a
// shared quad index buffer. Frames are drawn multisampled into a target of its own (where the context
// offers it) and resolved into the window's framebuffer. Needs a current GL ES 3 context.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

struct TexelView;

class GlesDevice final : public RenderDevice {
 public:
  // Samples per pixel asked of Create by default: 4 on a GPU; a software rasteriser (llvmpipe) draws
  // single-sampled, since 4x there costs about two and a half times the frame (p50 3.6 -> 9.8 ms).
  static constexpr int kAutoSamples = -1;
  // nullptr (and a log line) when the shader does not build on this context. samples: per pixel of the
  // anti-aliased target, capped by what the context offers; 1 or less: none.
  static std::unique_ptr<GlesDevice> Create(int samples = kAutoSamples);
  ~GlesDevice() override;

  TextureId CreateTexture(const Image& image, const TextureOptions& options) override;
  void UpdateTexture(TextureId texture, const Image& image) override;
  TextureId CreateTexture(const AlphaImage& image, const TextureOptions& options) override;
  void UpdateTexture(TextureId texture, const AlphaImage& image) override;
  void DestroyTexture(TextureId texture) override;
  void Draw(const DrawList& frame) override;
  void Finish() override;
  void LimitFramesAhead() override;
  Image ReadPixels() override;
  bool DrawsPixels() const override { return true; }
  // Samples per pixel frames are drawn with: 1 without anti-aliasing.
  int Samples() const { return std::max(_samples, 1); }

 private:
  GlesDevice() = default;
  bool Build(int samples);
  TextureId CreateTexture(const TexelView& texels, const TextureOptions& options);
  void UpdateTexture(TextureId texture, const TexelView& texels);
  void EnsureIndices(std::size_t quads);
  // The multisampled target at the frame's size, made or remade when the size changes.
  void EnsureTarget(glm::ivec2 size);

  struct Texture {
    unsigned handle;
    int width;
    int height;
    int channels;  // 4: premultiplied RGBA; 1: coverage
    int levels;    // of its mipmap chain; 1 without mipmaps
  };
  std::unordered_map<TextureId, Texture> _textures;
  TextureId _nextId = 1;
  unsigned _program = 0;
  unsigned _vao = 0;
  unsigned _vertexBuffer = 0;
  std::size_t _vertexCapacity = 0;  // bytes of the vertex buffer's store
  unsigned _indexBuffer = 0;
  std::size_t _indexQuads = 0;
  int _viewProjectionLocation = -1;
  glm::ivec2 _lastFrameSize{0};
  int _samples = 0;              // of the anti-aliased target; 0: drawn straight into the window's framebuffer
  unsigned _target[2] = {0, 0};  // framebuffers: multisampled, and the plain one it resolves into
  unsigned _targetColor[2] = {0, 0};
  glm::ivec2 _targetSize{0};
  void* _lastFrameFence = nullptr;  // GLsync of the frame handed over last
};

}  // namespace engine
