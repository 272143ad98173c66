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

// No default values: a polygon's unused vertex slots stay unwritten, since every glyph of every label
// makes a polygon each frame.
struct UIVertex {
  glm::vec2 position;
  glm::vec2 uv;
};

// Convex, counter-clockwise. A rectangle clipped by a rectangle and a few fill cuts stays well within
// the capacity; vertices past it are dropped.
struct UIPolygon {
  static constexpr int kCapacity = 16;
  std::array<UIVertex, kCapacity> vertices;  // the first count are set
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
// The axis-aligned bounds of the vertices.
Rect PolygonBounds(const UIPolygon& polygon);
// True when the rectangles share a point, edges included: ClipToRect leaves nothing of a polygon whose
// bounds do not overlap the clip.
inline bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}
// True when inner lies within outer, edges included: ClipToRect returns such a polygon unchanged.
inline bool Encloses(const Rect& outer, const Rect& inner) {
  return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
         inner.yMax() <= outer.yMax();
}

}  // namespace engine
