#pragma once
// Pictures drawn by code at start-up: every texture of the game comes from these. Shapes keep their RGB
// constant and put the shape in alpha, so linear filtering never drags dark fringes into an edge; tint
// them with the quad colour.
#include <cstdint>
#include <functional>

#include "engine/render/Image.h"

namespace engine {

class ProceduralTexture {
 public:
  // Calls shade(u, v) at every pixel centre (u right, v up, both 0..1) and stores the result.
  using Shader = std::function<Color(float u, float v)>;
  static Image FromFunction(int width, int height, const Shader& shade);

  // Blends from bottom (v = 0) to top (v = 1).
  static Image VerticalGradient(int width, int height, Color bottom, Color top);
  // Blends from left (u = 0) to right (u = 1).
  static Image HorizontalGradient(int width, int height, Color left, Color right);

  // A disc filling the square; alpha 1 out to hardness x radius, then a smooth fall to 0 at the rim.
  static Image SoftCircle(int size, float hardness = 0.8f, Color color = Color::White());
  // A radial glow: alpha (1 - r)^falloff from the centre to the rim.
  static Image Glow(int size, float falloff = 2.0f, Color color = Color::White());
  // A ring between innerRadius and 1 (fractions of the half size), anti-aliased on both edges.
  static Image Ring(int size, float innerRadius, Color color = Color::White());
  // A rectangle with rounded corners of cornerRadius pixels, anti-aliased over about one pixel.
  static Image RoundedRect(int width, int height, float cornerRadius, Color color = Color::White());

  // Grey value noise (alpha 1) that tiles seamlessly, so it can scroll with a repeating wrap: cells
  // lattice cells across the picture at the first octave, each further octave twice as fine, half as strong.
  static Image Noise(int width, int height, int cells, int octaves, std::uint32_t seed);
};

}  // namespace engine
