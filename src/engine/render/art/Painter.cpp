/*
 * Paints antialiased shapes from signed distances, negative inside and positive outside, measured
 * in pixels. A shape method supplies a distance function, a bounding box and a paint to Fill,
 * which turns distance into coverage and has Blend composite each pixel over the image. Shapes
 * therefore stack in call order, while Shade rewrites the finished pixels directly.
 */
#include "engine/render/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::art {

Painter::Painter(int width, int height, Color fill)
    : _image(width, height, fill), _size(static_cast<float>(width), static_cast<float>(height)) {}

void Painter::Blend(int x, int y, Color source, float coverage) {
  // Image rows run from the top; the painter's y runs up.
  const int row = _image.Height() - 1 - y;
  const Color dst = _image.ColorAt(x, row);
  // Source-over with colours not premultiplied by alpha, hence the division by outA. Half-covered
  // opaque white over opaque black gives mid grey, while over a fully transparent pixel it stays
  // pure white at alpha 0.5, so edges pick up no dark fringe.
  const float a = std::clamp(source.a * coverage, 0.0f, 1.0f);
  const float outA = a + dst.a * (1.0f - a);
  // Both layers are transparent here, and mix would divide by zero.
  if (outA <= 0.0f) return;
  auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
  _image.Set(x, row, {mix(source.r, dst.r), mix(source.g, dst.g), mix(source.b, dst.b), outA});
}

void Painter::Fill(const std::function<float(glm::vec2)>& distance, glm::vec2 min, glm::vec2 max,
                   const Paint& paint) {
  // The box grows by a pixel to hold the soft edge and is clipped to the image, so shapes may lie
  // partly or wholly outside it.
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x - 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y - 1)));
  const int x1 = std::min(_image.Width() - 1, static_cast<int>(std::ceil(max.x + 1)));
  const int y1 = std::min(_image.Height() - 1, static_cast<int>(std::ceil(max.y + 1)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // The edge is one pixel wide: distance -0.5 gives full coverage, 0 gives half and 0.5 none.
      const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, paint(p), coverage);
    }
  }
}

float CircleDistance(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float RoundRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
  const glm::vec2 centre = (min + max) * 0.5f;
  // Shrinks the box by the radius, measures to that inner box, then subtracts the radius again.
  // For half extents 10 by 5 and radius 2, a point 12 right of the centre has q (4, -3) and
  // distance 4 - 2 = 2. The radius should not exceed half the shorter side, or the inner box turns
  // negative.
  const glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
  const glm::vec2 q = glm::abs(p - centre) - half;
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float CapsuleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb) {
  const glm::vec2 ab = b - a;
  // When both ends coincide, the floor avoids dividing by zero; t becomes 0 and the shape is a
  // circle of radius ra.
  const float lengthSq = std::max(glm::dot(ab, ab), 1e-6f);
  const float t = std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - (ra + (rb - ra) * t);
}

Color Ramp(float y, float y0, Color a, float y1, Color b) {
  // Equal heights yield a instead of a division by zero. Since t is not clamped here, a y outside
  // the two heights is left to Color::Lerp.
  const float t = y1 == y0 ? 0.0f : (y - y0) / (y1 - y0);
  return Color::Lerp(a, b, t);
}

void Painter::Circle(glm::vec2 centre, float radius, Color color) {
  Circle(centre, radius, [color](glm::vec2) { return color; });
}

void Painter::Circle(glm::vec2 centre, float radius, const Paint& paint) {
  Fill([=](glm::vec2 p) { return CircleDistance(p, centre, radius); }, centre - radius, centre + radius, paint);
}

void Painter::Ellipse(glm::vec2 centre, glm::vec2 radii, Color color) {
  // Distance in the squashed frame, scaled back by the smaller radius: close enough for one-pixel edges.
  const float scale = std::min(radii.x, radii.y);
  Fill([=](glm::vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * scale; }, centre - radii,
       centre + radii, [color](glm::vec2) { return color; });
}

void Painter::RoundRect(glm::vec2 min, glm::vec2 max, float radius, Color color) {
  RoundRect(min, max, radius, [color](glm::vec2) { return color; });
}

void Painter::RoundRect(glm::vec2 min, glm::vec2 max, float radius, const Paint& paint) {
  Fill([=](glm::vec2 p) { return RoundRectDistance(p, min, max, radius); }, min, max, paint);
}

void Painter::Capsule(glm::vec2 a, glm::vec2 b, float ra, float rb, Color color) {
  const float r = std::max(ra, rb);
  Fill([=](glm::vec2 p) { return CapsuleDistance(p, a, b, ra, rb); }, glm::min(a, b) - r, glm::max(a, b) + r,
       [color](glm::vec2) { return color; });
}

void Painter::Polygon(std::span<const glm::vec2> corners, Color color) {
  Polygon(corners, [color](glm::vec2) { return color; });
}

void Painter::Polygon(std::span<const glm::vec2> corners, const Paint& paint) {
  if (corners.size() < 3) return;
  glm::vec2 min = corners[0], max = corners[0];
  for (glm::vec2 c : corners) {
    min = glm::min(min, c);
    max = glm::max(max, c);
  }
  const std::vector<glm::vec2> points(corners.begin(), corners.end());
  auto distance = [points](glm::vec2 p) {
    float d = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const glm::vec2 a = points[j], b = points[i];
      const glm::vec2 e = b - a, w = p - a;
      // The floor lets a repeated corner act as a single point instead of dividing by zero.
      const float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
      d = std::min(d, glm::length(w - e * t));
      // Even-odd test: each edge crossed to the right of p flips inside, so doubly covered areas
      // become holes. The strict comparison counts a corner shared by two edges consistently and
      // rules out level edges, which keeps b.y - a.y from being zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? -d : d;
  };
  Fill(distance, min, max, paint);
}

void Painter::Glow(glm::vec2 centre, float radius, Color color, float falloff) {
  // Subtracting 1 keeps coverage full to just past the rim, so only the paint's alpha shapes the
  // fade. With falloff 2, a point at half the radius gets a quarter of the colour's alpha.
  Fill([=](glm::vec2 p) { return CircleDistance(p, centre, radius) - 1.0f; }, centre - radius, centre + radius,
       [=](glm::vec2 p) {
         const float r = std::clamp(glm::length(p - centre) / radius, 0.0f, 1.0f);
         return color.WithAlpha(color.a * std::pow(1.0f - r, falloff));
       });
}

// The returned colour replaces the pixel without blending, and transparent pixels are passed in
// too. Points use the same y-up pixel centres as Fill: in an image 10 high, row 0 has y 9.5.
void Painter::Shade(const std::function<Color(glm::vec2, Color)>& shade) {
  for (int row = 0; row < _image.Height(); ++row) {
    const int y = _image.Height() - 1 - row;
    for (int x = 0; x < _image.Width(); ++x)
      _image.Set(x, row, shade({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, _image.ColorAt(x, row)));
  }
}

}  // namespace engine::art
