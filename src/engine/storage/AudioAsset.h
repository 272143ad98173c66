#pragma once
// Audio clips as assets: Resources::Load<ClipAsset>("Music/<id>") and the clips inside content
// archives. The loading worker only waits for the header and the first chunk of samples; the clip's own
// decoder streams the rest in while the song already plays.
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
