#include "engine/render/RectPacker.h"

namespace engine {

RectPacker::RectPacker(int width, int height, int padding)
    : _width(width), _height(height), _padding(padding), _nextShelfY(padding) {}

std::optional<glm::ivec2> RectPacker::Insert(int width, int height) {
  const int needW = width + _padding;
  const int needH = height + _padding;
  if (width <= 0 || height <= 0 || needW + _padding > _width) return std::nullopt;
  // The shelf that wastes the least height; a shelf much taller than the piece is left for taller ones.
  Shelf* best = nullptr;
  for (auto& shelf : _shelves) {
    if (shelf.height < needH || shelf.x + needW > _width) continue;
    if (shelf.height > needH * 2) continue;
    if (!best || shelf.height < best->height) best = &shelf;
  }
  if (!best) {
    if (_nextShelfY + needH > _height) return std::nullopt;
    _shelves.push_back({.y = _nextShelfY, .height = needH, .x = _padding});
    _nextShelfY += needH;
    best = &_shelves.back();
  }
  const glm::ivec2 corner{best->x, best->y};
  best->x += needW;
  return corner;
}

UvRect RectPacker::ToUv(glm::ivec2 corner, glm::ivec2 size, glm::ivec2 atlasSize) {
  const glm::vec2 extent(atlasSize);
  // Rows run down in a picture while v runs up.
  return {.min = {static_cast<float>(corner.x) / extent.x, 1.0f - static_cast<float>(corner.y + size.y) / extent.y},
          .max = {static_cast<float>(corner.x + size.x) / extent.x, 1.0f - static_cast<float>(corner.y) / extent.y}};
}

}  // namespace engine
