/*
 * Stores 8-bit coverage in one row-major array and reads it by texel or blended from four
 * neighbours; both ways go through the checked At.
 */
#include "engine/render/AlphaImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {

AlphaImage::AlphaImage(int width, int height)
    : _width(width), _height(height), _texels(static_cast<std::size_t>(width) * height, 0) {
  PH_ASSERT(width >= 0 && height >= 0, "image size must not be negative");
}

std::uint8_t& AlphaImage::At(int x, int y) {
  PH_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "texel outside the image");
  return _texels[static_cast<std::size_t>(y) * _width + x];
}

std::uint8_t AlphaImage::At(int x, int y) const {
  PH_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "texel outside the image");
  return _texels[static_cast<std::size_t>(y) * _width + x];
}

float AlphaImage::Sample(float u, float v) const {
  if (_width == 0 || _height == 0) return 0.0f;
  // Texel centres lie at half steps, hence the 0.5: in a picture 4 wide, u 0.375 gives x 1.0,
  // exactly texel 1 with no blending.
  const float x = u * static_cast<float>(_width) - 0.5f;
  const float y = (1.0f - v) * static_cast<float>(_height) - 0.5f;  // v runs up while rows run down
  const float x0f = std::floor(x);
  const float y0f = std::floor(y);
  const float fx = x - x0f;
  const float fy = y - y0f;
  auto texel = [&](float tx, float ty) {
    // At the border a neighbour may be -1 or the width; clamping repeats the edge texel there and
    // keeps At's assertion satisfied.
    const int cx = std::clamp(static_cast<int>(tx), 0, _width - 1);
    const int cy = std::clamp(static_cast<int>(ty), 0, _height - 1);
    return static_cast<float>(At(cx, cy)) / 255.0f;
  };
  const float top = texel(x0f, y0f) * (1.0f - fx) + texel(x0f + 1, y0f) * fx;
  const float bottom = texel(x0f, y0f + 1) * (1.0f - fx) + texel(x0f + 1, y0f + 1) * fx;
  return top * (1.0f - fy) + bottom * fy;
}

}  // namespace engine
