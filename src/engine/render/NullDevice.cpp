#include "engine/render/NullDevice.h"

#include "engine/core/Assert.h"

namespace engine {

TextureId NullDevice::CreateTexture(const Image& image, const TextureOptions& options) {
  const TextureId id = _nextId++;
  _textures.emplace(id, Stored{image, options});
  return id;
}

void NullDevice::UpdateTexture(TextureId texture, const Image& image) {
  auto found = _textures.find(texture);
  PH_ASSERT(found != _textures.end(), "updating a texture that does not exist");
  PH_ASSERT(found->second.image.Width() == image.Width() && found->second.image.Height() == image.Height(),
            "a texture update must keep the texture's size");
  found->second.image = image;
}

void NullDevice::DestroyTexture(TextureId texture) { _textures.erase(texture); }

void NullDevice::Draw(const DrawList& frame) {
  for (const DrawBatch& batch : frame.batches)
    PH_ASSERT(_textures.contains(batch.texture), "a batch samples a texture that does not exist");
  _lastFrame = frame;
  ++_framesDrawn;
}

const Image* NullDevice::TexturePicture(TextureId texture) const {
  auto found = _textures.find(texture);
  return found == _textures.end() ? nullptr : &found->second.image;
}

}  // namespace engine
