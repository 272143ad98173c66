#pragma once
// Packs many small pictures into one, so sprites of different pictures share a texture and batch into
// one draw call.
#include <optional>
#include <span>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureAtlas {
 public:
  // Packs the pictures into a size x size atlas, padding pixels apart; the padding repeats each
  // picture's edge pixels so filtering at a border stays inside the picture's colours. nullopt when they
  // do not fit.
  static std::optional<TextureAtlas> Pack(std::span<const Image> pictures, int size, int padding = 2);

  const Image& Picture() const { return _image; }
  // The region of the picture added at index, in the atlas's texture coordinates.
  const UvRect& Region(std::size_t index) const { return _regions[index]; }
  std::size_t Count() const { return _regions.size(); }

 private:
  Image _image;
  std::vector<UvRect> _regions;
};

}  // namespace engine
