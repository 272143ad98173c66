/*
 * Packs pictures in order of height but stores each region under the picture's original index, so
 * callers look regions up by input position. Each placed picture is copied in and then surrounded
 * by a band of its own edge pixels.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <numeric>

#include "engine/render/RectPacker.h"

namespace engine {
namespace {

// Repeats the border pixels of the picture placed at (x, y) into up to padding pixels around it.
void ExtrudeEdges(Image& atlas, const Image& picture, int x, int y, int padding) {
  for (int dy = -padding; dy < picture.Height() + padding; ++dy) {
    for (int dx = -padding; dx < picture.Width() + padding; ++dx) {
      const bool inside = dx >= 0 && dy >= 0 && dx < picture.Width() && dy < picture.Height();
      const int ax = x + dx;
      const int ay = y + dy;
      // Inside pixels were already copied by Blit, and a band reaching past the atlas border is
      // cut off.
      if (inside || ax < 0 || ay < 0 || ax >= atlas.Width() || ay >= atlas.Height()) continue;
      atlas.At(ax, ay) = picture.At(std::clamp(dx, 0, picture.Width() - 1), std::clamp(dy, 0, picture.Height() - 1));
    }
  }
}

}  // namespace

std::optional<TextureAtlas> TextureAtlas::Pack(std::span<const Image> pictures, int size, int padding) {
  // Tallest first keeps the shelves full.
  std::vector<std::size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps pictures of equal height in input order, so the same input packs the same
  // way.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pictures[a].Height() > pictures[b].Height(); });

  TextureAtlas atlas;
  atlas._image = Image(size, size);
  atlas._regions.resize(pictures.size());
  // Neighbours each grow a band of padding pixels, so the gap is twice that: padding 2 asks for 4.
  RectPacker packer(size, size, padding * 2);
  for (std::size_t index : order) {
    const Image& picture = pictures[index];
    auto corner = packer.Insert(picture.Width(), picture.Height());
    // One picture without room discards the whole atlas; no partial result is returned.
    if (!corner) return std::nullopt;
    atlas._image.Blit(picture, corner->x, corner->y);
    ExtrudeEdges(atlas._image, picture, corner->x, corner->y, padding);
    atlas._regions[index] = RectPacker::ToUv(*corner, {picture.Width(), picture.Height()}, {size, size});
  }
  return atlas;
}

}  // namespace engine
