#pragma once
// A CPU-side picture of one 8-bit channel: coverage, drawn as white with that alpha (glyph atlases). A
// quarter of an RGBA picture of the same size, on the CPU and on the GPU. Row 0 is the top row.
#include <cstdint>
#include <vector>

namespace engine {

class AlphaImage {
 public:
  AlphaImage() = default;
  AlphaImage(int width, int height);  // all clear

  int Width() const { return _width; }
  int Height() const { return _height; }

  // x, y must lie inside.
  std::uint8_t& At(int x, int y);
  std::uint8_t At(int x, int y) const;

  // Bilinear sample of the coverage (0..1) at texture coordinates, as Image::Sample.
  float Sample(float u, float v) const;

  const std::uint8_t* Data() const { return _texels.data(); }

 private:
  int _width = 0;
  int _height = 0;
  std::vector<std::uint8_t> _texels;
};

}  // namespace engine
