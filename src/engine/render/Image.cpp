/*
 * Keeps a picture as one row-major array of packed 32-bit pixels, converting to and from float
 * colours at the edges. Single-pixel access, Blit and FlipVertically all find pixel (x, y) at y *
 * width + x. Sample unpacks four neighbouring pixels and blends them as floats, while Blit and the
 * flip move packed values unchanged.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Assert.h"

namespace engine {

std::uint32_t PackColor(const Color& color) {
  auto byte = [](float channel) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
  };
  // Memory order R, G, B, A on a little-endian machine.
  return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

Color UnpackColor(std::uint32_t packed) {
  return {static_cast<float>(packed & 0xff) / 255.0f, static_cast<float>((packed >> 8) & 0xff) / 255.0f,
          static_cast<float>((packed >> 16) & 0xff) / 255.0f, static_cast<float>((packed >> 24) & 0xff) / 255.0f};
}

Image::Image(int width, int height, Color fill)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, PackColor(fill)) {
  PH_ASSERT(width >= 0 && height >= 0, "image size must not be negative");
}

std::uint32_t& Image::At(int x, int y) {
  PH_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "pixel outside the image");
  return _pixels[static_cast<std::size_t>(y) * _width + x];
}

std::uint32_t Image::At(int x, int y) const {
  PH_ASSERT(x >= 0 && y >= 0 && x < _width && y < _height, "pixel outside the image");
  return _pixels[static_cast<std::size_t>(y) * _width + x];
}

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 with size 4
// gives -1, then 3. Size must be at least 1, which Sample's empty check ensures.
int WrapIndex(int i, int size, TextureWrap wrap) {
  if (wrap == TextureWrap::Repeat) return ((i % size) + size) % size;
  return std::clamp(i, 0, size - 1);
}

}  // namespace

Color Image::Sample(float u, float v, TextureWrap wrap) const {
  if (Empty()) return Color::Clear();
  // v runs up while rows run down.
  const float x = u * static_cast<float>(_width) - 0.5f;
  const float y = (1.0f - v) * static_cast<float>(_height) - 0.5f;
  // Floor, not a plain cast, keeps the fractions in 0..1 left of the first pixel centre: x = -0.5
  // gives column -1 and fx = 0.5, where a cast would give column 0 and fx = -0.5.
  const float x0f = std::floor(x);
  const float y0f = std::floor(y);
  const float fx = x - x0f;
  const float fy = y - y0f;
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  auto texel = [&](int tx, int ty) { return ColorAt(WrapIndex(tx, _width, wrap), WrapIndex(ty, _height, wrap)); };
  const Color top = texel(x0, y0) * (1.0f - fx) + texel(x0 + 1, y0) * fx;
  const Color bottom = texel(x0, y0 + 1) * (1.0f - fx) + texel(x0 + 1, y0 + 1) * fx;
  return top * (1.0f - fy) + bottom * fy;
}

void Image::Blit(const Image& source, int x, int y) {
  const int left = std::max(0, x);
  const int right = std::min(_width, x + source.Width());
  // Without overlap the width below would be zero or negative, and a negative one would become a
  // huge byte count.
  if (left >= right) return;
  for (int row = std::max(0, y); row < std::min(_height, y + source.Height()); ++row)
    std::memcpy(&At(left, row), source.Data() + static_cast<std::size_t>(row - y) * source.Width() + (left - x),
                static_cast<std::size_t>(right - left) * 4);
}

void Image::FlipVertically() {
  for (int row = 0; row < _height / 2; ++row)
    std::swap_ranges(&At(0, row), &At(0, row) + _width, &At(0, _height - 1 - row));
}

}  // namespace engine
