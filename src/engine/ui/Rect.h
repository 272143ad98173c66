#pragma once
// An axis-aligned rectangle: x, y is the bottom-left corner (y up), in whatever units its owner uses.
#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }

  // Edges included, so a point on the border of two neighbours hits both.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // The common part; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& other) const {
    const glm::vec2 lo = glm::max(min(), other.min());
    const glm::vec2 hi = glm::max(lo, glm::min(max(), other.max()));
    return MinMax(lo, hi);
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace engine
