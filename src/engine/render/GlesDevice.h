#pragma once
// The OpenGL ES 3.0 render device: one shader (texture x vertex colour), one dynamic vertex buffer
// refilled every frame, a shared quad index buffer. Needs a current GL ES 3 context (see Window).
#include <memory>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

class GlesDevice final : public RenderDevice {
 public:
  // nullptr (and a log line) when the shader does not build on this context.
  static std::unique_ptr<GlesDevice> Create();
  ~GlesDevice() override;

  TextureId CreateTexture(const Image& image, const TextureOptions& options) override;
  void UpdateTexture(TextureId texture, const Image& image) override;
  void DestroyTexture(TextureId texture) override;
  void Draw(const DrawList& frame) override;
  void Finish() override;
  Image ReadPixels() override;
  bool DrawsPixels() const override { return true; }

 private:
  GlesDevice() = default;
  bool Build();
  void EnsureIndices(std::size_t quads);

  struct Texture {
    unsigned handle;
    int width;
    int height;
    bool mipmaps;
  };
  std::unordered_map<TextureId, Texture> _textures;
  TextureId _nextId = 1;
  unsigned _program = 0;
  unsigned _vao = 0;
  unsigned _vertexBuffer = 0;
  unsigned _indexBuffer = 0;
  std::size_t _indexQuads = 0;
  int _viewProjectionLocation = -1;
  glm::ivec2 _lastFrameSize{0};
};

}  // namespace engine
