/*
 * Answers the render device calls from memory: textures live in a map by id, and a drawn frame is
 * checked against that map and then copied. Both kinds of texture share one id counter and one
 * map, each entry filling either its image or its coverage. Destroyed ids are not handed out
 * again, so a stale id does not reach a newer texture.
 */
#include "engine/render/NullDevice.h"

#include "engine/core/Assert.h"

namespace engine {

TextureId NullDevice::CreateTexture(const Image& image, const TextureOptions& options) {
  const TextureId id = _nextId++;
  _textures.emplace(id, Stored{.image = image, .coverage = {}, .options = options});
  return id;
}

TextureId NullDevice::CreateTexture(const AlphaImage& image, const TextureOptions& options) {
  const TextureId id = _nextId++;
  _textures.emplace(id, Stored{.image = {}, .coverage = image, .options = options});
  return id;
}

void NullDevice::UpdateTexture(TextureId texture, const Image& image) {
  auto found = _textures.find(texture);
  PH_ASSERT(found != _textures.end(), "updating a texture that does not exist");
  // A coverage texture holds a 0 by 0 image, so passing it a non-empty picture here fails this
  // check too.
  PH_ASSERT(found->second.image.Width() == image.Width() && found->second.image.Height() == image.Height(),
            "a texture update must keep the texture's size");
  found->second.image = image;
}

void NullDevice::UpdateTexture(TextureId texture, const AlphaImage& image) {
  auto found = _textures.find(texture);
  PH_ASSERT(found != _textures.end(), "updating a texture that does not exist");
  PH_ASSERT(found->second.coverage.Width() == image.Width() && found->second.coverage.Height() == image.Height(),
            "a texture update must keep the texture's size");
  found->second.coverage = image;
}

void NullDevice::DestroyTexture(TextureId texture) { _textures.erase(texture); }

void NullDevice::Draw(const DrawList& frame) {
  // Looks at ids only when the frame is submitted; a texture destroyed afterwards leaves its id in
  // the recorded frame.
  for (const DrawBatch& batch : frame.batches)
    PH_ASSERT(_textures.contains(batch.texture), "a batch samples a texture that does not exist");
  _lastFrame = frame;
  ++_framesDrawn;
}

// The pointer leads into the map's entry: it shows later updates and survives other textures being
// added, but dies with its own texture.
const Image* NullDevice::TexturePicture(TextureId texture) const {
  auto found = _textures.find(texture);
  return found == _textures.end() || found->second.image.Empty() ? nullptr : &found->second.image;
}

const AlphaImage* NullDevice::TextureCoverage(TextureId texture) const {
  auto found = _textures.find(texture);
  return found == _textures.end() || found->second.coverage.Width() == 0 ? nullptr : &found->second.coverage;
}

}  // namespace engine
