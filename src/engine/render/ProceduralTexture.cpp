#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"

namespace engine {
namespace {

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Color ScaleAlpha(Color color, float alpha) { return {color.r, color.g, color.b, color.a * alpha}; }

// Distance in half sizes from the centre of a square picture.
float RadiusAt(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) * 2.0f; }

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

}  // namespace

Image ProceduralTexture::FromFunction(int width, int height, const Shader& shade) {
  PH_ASSERT(width > 0 && height > 0, "a texture needs at least one pixel");
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    for (int x = 0; x < width; ++x)
      image.Set(x, y, shade((static_cast<float>(x) + 0.5f) / static_cast<float>(width), v));
  }
  return image;
}

Image ProceduralTexture::VerticalGradient(int width, int height, Color bottom, Color top) {
  return FromFunction(width, height, [&](float, float v) { return bottom + (top - bottom) * v; });
}

Image ProceduralTexture::HorizontalGradient(int width, int height, Color left, Color right) {
  return FromFunction(width, height, [&](float u, float) { return left + (right - left) * u; });
}

Image ProceduralTexture::SoftCircle(int size, float hardness, Color color) {
  const float inner = std::clamp(hardness, 0.0f, 0.999f);
  // The last pixel of the rim is left for anti-aliasing even at hardness 1.
  const float rim = 1.0f - 1.0f / static_cast<float>(size);
  return FromFunction(size, size, [&](float u, float v) {
    return ScaleAlpha(color, 1.0f - SmoothStep(std::min(inner, rim - 1e-4f), rim, RadiusAt(u, v)));
  });
}

Image ProceduralTexture::Glow(int size, float falloff, Color color) {
  return FromFunction(size, size, [&](float u, float v) {
    return ScaleAlpha(color, std::pow(std::max(0.0f, 1.0f - RadiusAt(u, v)), falloff));
  });
}

Image ProceduralTexture::Ring(int size, float innerRadius, Color color) {
  const float pixel = 2.0f / static_cast<float>(size);
  return FromFunction(size, size, [&](float u, float v) {
    const float r = RadiusAt(u, v);
    const float outer = 1.0f - SmoothStep(1.0f - 2.0f * pixel, 1.0f - pixel, r);
    const float inner = SmoothStep(innerRadius - pixel, innerRadius, r);
    return ScaleAlpha(color, outer * inner);
  });
}

Image ProceduralTexture::RoundedRect(int width, int height, float cornerRadius, Color color) {
  const float halfW = static_cast<float>(width) * 0.5f;
  const float halfH = static_cast<float>(height) * 0.5f;
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(halfW, halfH));
  return FromFunction(width, height, [&](float u, float v) {
    // Signed distance to the rounded box, in pixels; negative inside.
    const float px = std::abs((u - 0.5f) * static_cast<float>(width)) - (halfW - radius);
    const float py = std::abs((v - 0.5f) * static_cast<float>(height)) - (halfH - radius);
    const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
    const float distance = outside + std::min(std::max(px, py), 0.0f) - radius;
    return ScaleAlpha(color, std::clamp(0.5f - distance, 0.0f, 1.0f));
  });
}

Image ProceduralTexture::Noise(int width, int height, int cells, int octaves, std::uint32_t seed) {
  PH_ASSERT(cells > 0 && octaves > 0, "noise needs at least one cell and one octave");
  auto lattice = [&](int x, int y, int period, int octave) {
    const auto wrappedX = static_cast<std::uint32_t>(((x % period) + period) % period);
    const auto wrappedY = static_cast<std::uint32_t>(((y % period) + period) % period);
    return static_cast<float>(Hash(wrappedX, wrappedY, seed + static_cast<std::uint32_t>(octave)) & 0xffff) / 65535.0f;
  };
  float total = 0.0f;
  for (int octave = 0, weight = 1; octave < octaves; ++octave, weight *= 2) total += 1.0f / static_cast<float>(weight);
  return FromFunction(width, height, [&](float u, float v) {
    float value = 0.0f;
    float amplitude = 1.0f;
    for (int octave = 0, period = cells; octave < octaves; ++octave, period *= 2, amplitude *= 0.5f) {
      const float x = u * static_cast<float>(period);
      const float y = v * static_cast<float>(period);
      const int x0 = static_cast<int>(std::floor(x));
      const int y0 = static_cast<int>(std::floor(y));
      const float fx = SmoothStep(0.0f, 1.0f, x - static_cast<float>(x0));
      const float fy = SmoothStep(0.0f, 1.0f, y - static_cast<float>(y0));
      const float bottom = lattice(x0, y0, period, octave) * (1 - fx) + lattice(x0 + 1, y0, period, octave) * fx;
      const float top = lattice(x0, y0 + 1, period, octave) * (1 - fx) + lattice(x0 + 1, y0 + 1, period, octave) * fx;
      value += amplitude * (bottom * (1 - fy) + top * fy);
    }
    const float grey = value / total;
    return Color{grey, grey, grey, 1.0f};
  });
}

}  // namespace engine
