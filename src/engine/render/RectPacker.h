#pragma once
// Shelf packing of rectangles into a fixed area, for the glyph atlas and the sprite atlas. Shelves are
// rows of similar height, which suits glyphs and small sprites of a few sizes.
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class RectPacker {
 public:
  // padding pixels are kept free to the right of and below every placed rectangle (and at the top/left
  // edge), so linear filtering of one never reads its neighbour.
  RectPacker(int width, int height, int padding);

  // The top-left corner for a width x height rectangle, or nullopt when it no longer fits.
  std::optional<glm::ivec2> Insert(int width, int height);

  // Texture coordinates of the pixel rectangle at top-left corner with size in an atlas of atlasSize.
  static UvRect ToUv(glm::ivec2 corner, glm::ivec2 size, glm::ivec2 atlasSize);

  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  struct Shelf {
    int y;       // top row
    int height;  // tallest rectangle plus padding
    int x;       // first free column
  };
  int _width;
  int _height;
  int _padding;
  int _nextShelfY;
  std::vector<Shelf> _shelves;
};

}  // namespace engine
