#pragma once
// Colour helpers of the drawing side; the colour type itself is the engine's (math/Color.h).
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

// 0xRRGGBBAA written by hand in code, e.g. ColorFromHex(0xff8800ff).
constexpr Color ColorFromHex(std::uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

// Packs to bytes R, G, B, A in memory order (clamped, rounded), the layout of vertices and images.
std::uint32_t PackColor(const Color& color);
Color UnpackColor(std::uint32_t packed);

// Relative luminance of the colour's sRGB channels as the WCAG defines it, alpha ignored: 0 for black,
// 1 for white.
float RelativeLuminance(const Color& color);
// The WCAG contrast ratio of two opaque colours, in either order: 1 (alike) to 21 (black on white).
// Readable text wants 4.5 or more, a shape that must be seen 3 or more.
float ContrastRatio(const Color& a, const Color& b);

}  // namespace engine
