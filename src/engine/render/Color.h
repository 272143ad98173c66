#pragma once
// Colours are linear RGBA floats 0..1 (a glm::vec4, so tweens lerp them like any vector).
#include <cstdint>
#include <glm/vec4.hpp>

namespace engine {

using Color = glm::vec4;

namespace colors {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace colors

// 0xRRGGBBAA written by hand in code, e.g. ColorFromHex(0xff8800ff).
constexpr Color ColorFromHex(std::uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

// Packs to bytes R, G, B, A in memory order (clamped, rounded), the layout of vertices and images.
std::uint32_t PackColor(const Color& color);
Color UnpackColor(std::uint32_t packed);

}  // namespace engine
