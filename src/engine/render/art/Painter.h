#pragma once
// Painter: a tiny vector painter for the game's procedural art. Shapes are signed distances in pixels
// (y up, origin at the bottom left of the picture), covered with about one pixel of anti-aliasing and
// composited source-over in straight alpha. Fills take a plain colour or a colour per point.
#include <functional>
#include <glm/vec2.hpp>
#include <span>

#include "engine/render/Image.h"

namespace engine::art {

using Paint = std::function<Color(glm::vec2 point)>;

class Painter {
 public:
  Painter(int width, int height, Color fill = Color::Clear());

  glm::vec2 Size() const { return _size; }
  // Fills where distance(point) < 0, inside bounds (min, max in pixels) only.
  void Fill(const std::function<float(glm::vec2)>& distance, glm::vec2 min, glm::vec2 max, const Paint& paint);

  void Circle(glm::vec2 centre, float radius, Color color);
  void Circle(glm::vec2 centre, float radius, const Paint& paint);
  void Ellipse(glm::vec2 centre, glm::vec2 radii, Color color);
  void RoundRect(glm::vec2 min, glm::vec2 max, float radius, Color color);
  void RoundRect(glm::vec2 min, glm::vec2 max, float radius, const Paint& paint);
  // A stroke from a to b with round ends; the radius may taper from ra to rb.
  void Capsule(glm::vec2 a, glm::vec2 b, float ra, float rb, Color color);
  // A convex or concave polygon (even-odd), corners in order.
  void Polygon(std::span<const glm::vec2> corners, Color color);
  void Polygon(std::span<const glm::vec2> corners, const Paint& paint);
  // A soft radial glow of the colour: alpha (1 - r / radius)^falloff, added over what is there.
  void Glow(glm::vec2 centre, float radius, Color color, float falloff = 2.0f);

  // Pixel-wise: replaces each pixel with shade(point, current colour).
  void Shade(const std::function<Color(glm::vec2, Color)>& shade);

  Image Take() { return std::move(_image); }
  const Image& Picture() const { return _image; }

 private:
  void Blend(int x, int y, Color source, float coverage);
  Image _image;
  glm::vec2 _size;
};

// Signed distances, negative inside.
float CircleDistance(glm::vec2 p, glm::vec2 centre, float radius);
float RoundRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius);
float CapsuleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, float ra, float rb);

// A colour at fraction t of a vertical run from y0 (colour a) to y1 (colour b), clamped.
Color Ramp(float y, float y0, Color a, float y1, Color b);

}  // namespace engine::art
