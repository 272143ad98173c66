#pragma once
// Flat convex polygons with texture coordinates: what a UI graphic draws, before and after clipping.
// Clipping interpolates texture coordinates along the cut edges, so a clipped picture is cut, not squashed.
#include <array>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

struct UIVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
};

// Convex, counter-clockwise. A rectangle clipped by a rectangle and a few fill cuts stays well within
// the capacity; vertices past it are dropped.
struct UIPolygon {
  static constexpr int kCapacity = 16;
  std::array<UIVertex, kCapacity> vertices{};
  int count = 0;
  // Its own colour (a text's outline, one particle), faded only by the groups above; none: the
  // graphic's colour. Clipping keeps both.
  std::optional<Color> color;
  BlendMode blend = BlendMode::Alpha;

  void Add(const UIVertex& vertex) {
    if (count < kCapacity) vertices[static_cast<std::size_t>(count++)] = vertex;
  }
  bool Empty() const { return count < 3; }
  const UIVertex& operator[](int i) const { return vertices[static_cast<std::size_t>(i)]; }
};

// A rectangle with its texture region, corners from the bottom left, counter-clockwise.
UIPolygon RectPolygon(const Rect& rect, const UvRect& uv);
// The part where dot(normal, p) <= offset.
UIPolygon ClipHalfPlane(const UIPolygon& polygon, glm::vec2 normal, float offset);
UIPolygon ClipToRect(const UIPolygon& polygon, const Rect& rect);
// Area (positive for counter-clockwise).
float PolygonArea(const UIPolygon& polygon);

}  // namespace engine
