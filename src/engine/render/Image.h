#pragma once
// A CPU-side RGBA8 picture: what procedural textures are drawn into, what atlases are packed from and
// what a screenshot reads back. Row 0 is the top row.
#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

enum class TextureWrap { Clamp, Repeat };

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color::Clear());

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _width == 0 || _height == 0; }

  // Packed RGBA bytes of one pixel (see PackColor); x, y must lie inside.
  std::uint32_t& At(int x, int y);
  std::uint32_t At(int x, int y) const;
  Color ColorAt(int x, int y) const { return UnpackColor(At(x, y)); }
  void Set(int x, int y, const Color& color) { At(x, y) = PackColor(color); }

  // Bilinear sample at texture coordinates (u right, v up, 0..1 across the picture, pixel centres at
  // half texels), the way the GPU samples it with linear filtering.
  Color Sample(float u, float v, TextureWrap wrap = TextureWrap::Clamp) const;

  // Copies source into this picture with its top-left at (x, y); parts outside are cut off.
  void Blit(const Image& source, int x, int y);
  // Flips rows in place (GL reads frames bottom row first).
  void FlipVertically();

  const std::uint32_t* Data() const { return _pixels.data(); }
  std::uint32_t* Data() { return _pixels.data(); }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint32_t> _pixels;
};

}  // namespace engine
