/*
 * Builds, cuts and measures the small convex polygons that UI graphics are made of. Cutting rests
 * on ClipHalfPlane, which walks the edges once and keeps the winding; ClipToRect feeds its result
 * through four such cuts, one per side of the rectangle.
 */
#include "engine/ui/UIGeometry.h"

#include <glm/geometric.hpp>

namespace engine {

UIPolygon RectPolygon(const Rect& rect, const UvRect& uv) {
  UIPolygon polygon;
  polygon.Add({rect.min(), uv.min});
  polygon.Add({{rect.xMax(), rect.yMin()}, {uv.max.x, uv.min.y}});
  polygon.Add({rect.max(), uv.max});
  polygon.Add({{rect.xMin(), rect.yMax()}, {uv.min.x, uv.max.y}});
  return polygon;
}

UIPolygon ClipHalfPlane(const UIPolygon& polygon, glm::vec2 normal, float offset) {
  UIPolygon out;
  out.color = polygon.color;
  out.blend = polygon.blend;
  if (polygon.count == 0) return out;
  for (int i = 0; i < polygon.count; ++i) {
    const UIVertex& a = polygon[i];
    const UIVertex& b = polygon[(i + 1) % polygon.count];
    const float da = glm::dot(normal, a.position) - offset;
    const float db = glm::dot(normal, b.position) - offset;
    // A vertex exactly on the line is kept here, and the strict tests below add no crossing for
    // it, so the point is not doubled.
    if (da <= 0.0f) out.Add(a);
    if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
      // Distances -1 and 3 give t = -1 / (-1 - 3) = 0.25. The signs differ here, so the divisor
      // cannot be zero.
      const float t = da / (da - db);
      out.Add({a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t});
    }
  }
  return out;
}

UIPolygon ClipToRect(const UIPolygon& polygon, const Rect& rect) {
  // x >= xMin is written as -x <= -xMin, because the helper keeps only the lower side.
  UIPolygon out = ClipHalfPlane(polygon, {-1.0f, 0.0f}, -rect.xMin());
  out = ClipHalfPlane(out, {1.0f, 0.0f}, rect.xMax());
  out = ClipHalfPlane(out, {0.0f, -1.0f}, -rect.yMin());
  return ClipHalfPlane(out, {0.0f, 1.0f}, rect.yMax());
}

Rect PolygonBounds(const UIPolygon& polygon) {
  if (polygon.count == 0) return {};
  glm::vec2 lo = polygon[0].position;
  glm::vec2 hi = lo;
  for (int i = 1; i < polygon.count; ++i) {
    lo = glm::min(lo, polygon[i].position);
    hi = glm::max(hi, polygon[i].position);
  }
  return Rect::MinMax(lo, hi);
}

float PolygonArea(const UIPolygon& polygon) {
  float twice = 0.0f;
  for (int i = 0; i < polygon.count; ++i) {
    const glm::vec2 a = polygon[i].position;
    const glm::vec2 b = polygon[(i + 1) % polygon.count].position;
    // Shoelace sum: a unit square adds up to 2 counter-clockwise and to -2 clockwise.
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

}  // namespace engine
