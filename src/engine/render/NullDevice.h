#pragma once
// A render device without a GPU: it keeps the textures as pictures and the last frame as submitted, so
// headless runs cost next to nothing and tests can look at what would have been drawn.
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

class NullDevice final : public RenderDevice {
 public:
  TextureId CreateTexture(const Image& image, const TextureOptions& options) override;
  void UpdateTexture(TextureId texture, const Image& image) override;
  TextureId CreateTexture(const AlphaImage& image, const TextureOptions& options) override;
  void UpdateTexture(TextureId texture, const AlphaImage& image) override;
  void DestroyTexture(TextureId texture) override;
  void Draw(const DrawList& frame) override;
  Image ReadPixels() override { return {}; }
  bool DrawsPixels() const override { return false; }

  // The picture behind a live texture, or nullptr (also for a coverage texture).
  const Image* TexturePicture(TextureId texture) const;
  // The coverage behind a live coverage texture, or nullptr.
  const AlphaImage* TextureCoverage(TextureId texture) const;
  std::size_t TextureCount() const { return _textures.size(); }
  const DrawList& LastFrame() const { return _lastFrame; }
  int FramesDrawn() const { return _framesDrawn; }

 private:
  struct Stored {
    Image image;  // empty for a coverage texture
    AlphaImage coverage;
    TextureOptions options;
  };
  std::unordered_map<TextureId, Stored> _textures;
  TextureId _nextId = 1;
  DrawList _lastFrame;
  int _framesDrawn = 0;
};

}  // namespace engine
