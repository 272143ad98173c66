#include "engine/render/art/Shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/art/Painter.h"

namespace engine::art {

namespace {

constexpr float kPi = 3.14159265f;

Color Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

}  // namespace

Image TileFace(int size) {
  const auto s = static_cast<float>(size);
  Painter p(size, size);
  const float radius = s * 0.16f;
  // The slab's front side along the near (bottom) edge, in shade: the tile reads as a block with a
  // thickness, not a sticker on the road.
  const float side = s * 0.13f;
  p.RoundRect({1, 1}, {s - 1, s * 0.5f}, radius, [side](glm::vec2 q) { return Grey(0.42f + 0.16f * q.y / side); });
  // The top face: light top-left to slightly darker bottom-right, so it reads as lit from above.
  p.RoundRect({1, side}, {s - 1, s - 1}, radius,
              [s](glm::vec2 q) { return Grey(0.86f + 0.14f * (q.y - q.x + s) / (2 * s)); });
  // A light edge where the top face meets the side, catching the light.
  p.Capsule({radius * 0.6f, side + 1.5f}, {s - radius * 0.6f, side + 1.5f}, 1.4f, 1.4f, Grey(1.0f));
  // Inner panel a touch darker, leaving a bright bevel all around.
  p.RoundRect({s * 0.14f, side + s * 0.1f}, {s * 0.86f, s * 0.86f}, radius * 0.7f, Grey(0.8f, 0.55f));
  // A sheen across the upper part of the panel.
  p.RoundRect({s * 0.18f, s * 0.6f}, {s * 0.82f, s * 0.82f}, radius * 0.5f, Grey(1.0f, 0.35f));
  return p.Take();
}

Image TileLanded(int size) {
  const auto s = static_cast<float>(size);
  Painter p(size, size);
  const float radius = s * 0.16f;
  // The same block as the untouched tile, its front side in shade.
  const float side = s * 0.13f;
  p.RoundRect({1, 1}, {s - 1, s * 0.5f}, radius, [side](glm::vec2 q) { return Grey(0.4f + 0.14f * q.y / side); });
  p.RoundRect({1, side}, {s - 1, s - 1}, radius, Grey(0.95f));
  p.RoundRect({s * 0.1f, side + s * 0.06f}, {s * 0.9f, s * 0.9f}, radius * 0.8f, Grey(0.55f));
  const glm::vec2 c{s * 0.5f, (side + s) * 0.5f};
  p.Circle(c, s * 0.3f, Grey(0.9f));
  p.Circle(c, s * 0.24f, Grey(0.45f));
  p.Circle(c, s * 0.08f, Grey(1.0f, 0.8f));
  return p.Take();
}

Image SoftGlow(int size) {
  const auto s = static_cast<float>(size);
  Painter p(size, size);
  p.Glow({s / 2, s / 2}, s / 2, Color::White(), 2.2f);
  p.Glow({s / 2, s / 2}, s * 0.18f, Color::White().WithAlpha(0.6f), 1.5f);
  return p.Take();
}

Image Sparkle(int size) {
  const auto s = static_cast<float>(size);
  Painter p(size, size);
  const glm::vec2 c{s / 2, s / 2};
  p.Glow(c, s * 0.3f, Color::White().WithAlpha(0.7f), 2.0f);
  // Two crossed, tapering rays.
  for (int i = 0; i < 4; ++i) {
    const float angle = kPi * 0.5f * static_cast<float>(i);
    const glm::vec2 tip = c + glm::vec2(std::cos(angle), std::sin(angle)) * (s * 0.46f);
    p.Capsule(c, tip, s * 0.07f, 0.5f, Color::White());
  }
  p.Circle(c, s * 0.08f, Color::White());
  return p.Take();
}

Image Shockwave(int size) {
  const auto s = static_cast<float>(size);
  Painter p(size, size);
  const glm::vec2 c{s / 2, s / 2};
  p.Fill([=](glm::vec2 q) { return std::abs(glm::length(q - c) - s * 0.42f) - s * 0.04f; }, {0, 0}, {s, s},
         [](glm::vec2) { return Color::White(); });
  p.Fill([=](glm::vec2 q) { return std::abs(glm::length(q - c) - s * 0.38f) - s * 0.06f; }, {0, 0}, {s, s},
         [](glm::vec2) { return Color::White().WithAlpha(0.3f); });
  return p.Take();
}

Image Streak(int width, int height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  Painter p(width, height);
  p.Capsule({w / 2, h * 0.15f}, {w / 2, h - w * 0.5f}, 0.6f, w * 0.42f, Color::White());
  // Fade the tail out.
  p.Shade([h](glm::vec2 q, Color c) { return c.WithAlpha(c.a * std::pow(std::clamp(q.y / h, 0.0f, 1.0f), 1.5f)); });
  p.Glow({w / 2, h - w * 0.5f}, w * 0.5f, Color::White().WithAlpha(0.8f), 1.2f);
  return p.Take();
}

Image Petal(int size) {
  const auto s = static_cast<float>(size);
  Painter p(size, size);
  // Teardrop: a circle merged smoothly into a point at the top.
  const glm::vec2 base{s * 0.5f, s * 0.38f};
  const glm::vec2 tip{s * 0.5f, s * 0.95f};
  p.Fill([=](glm::vec2 q) { return CapsuleDistance(q, base, tip, s * 0.3f, s * 0.02f); }, {0, 0}, {s, s},
         [s](glm::vec2 q) { return Grey(0.85f + 0.15f * q.y / s); });
  p.Capsule({s * 0.5f, s * 0.2f}, {s * 0.5f, s * 0.7f}, s * 0.02f, s * 0.01f, Grey(0.75f, 0.6f));
  return p.Take();
}

Image Ball(int size, BallLook look) {
  const auto s = static_cast<float>(size);
  const glm::vec2 c{s / 2, s / 2};
  const float r = s * 0.46f;
  Painter p(size, size);
  // Lambert shading with the light up and to the left, plus a cool rim so it stays round on dark floors.
  const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.6f, 0.65f));
  p.Circle(c, r, [=](glm::vec2 q) {
    const glm::vec2 d = (q - c) / r;
    const float z = std::sqrt(std::max(0.0f, 1.0f - glm::dot(d, d)));
    const glm::vec3 n{d.x, d.y, z};
    const float diffuse = std::max(0.0f, glm::dot(n, light));
    const float rim = std::pow(1.0f - z, 3.0f) * 0.5f;
    float v = 0.35f + 0.6f * diffuse + rim;
    if (look == BallLook::Ringed && std::abs(d.y + d.x * 0.25f) < 0.16f) v *= 0.6f;
    const float spec = std::pow(std::max(0.0f, glm::dot(glm::reflect(-light, n), glm::vec3(0, 0, 1))), 24.0f);
    return Grey(std::min(1.0f, v + spec));
  });
  return p.Take();
}

}  // namespace engine::art
