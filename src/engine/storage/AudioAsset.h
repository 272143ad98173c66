#pragma once
// Audio clips as assets: Resources::Load<ClipAsset>("Music/<id>") and the clips inside content
// archives. A song's clip keeps its encoded bytes; the voice that plays it decodes as it goes.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/storage/Asset.h"

namespace engine {

// Clips are shared with the mixer (and their decoder), so the asset is the shared handle.
using ClipAsset = std::shared_ptr<const AudioClip>;

template <>
struct AssetLoader<ClipAsset> {
  static std::span<const std::string_view> Extensions();
  static std::optional<ClipAsset> Decode(const AssetSource& source, std::string& error);
};

}  // namespace engine
