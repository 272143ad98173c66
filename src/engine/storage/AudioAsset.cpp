#include "engine/storage/AudioAsset.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, 4> kAudioExtensions{".ogg", ".wav", ".flac", ".mp3"};
}  // namespace

std::span<const std::string_view> AssetLoader<ClipAsset>::Extensions() { return kAudioExtensions; }

std::optional<ClipAsset> AssetLoader<ClipAsset>::Decode(const AssetSource& source, std::string& error) {
  AudioClipResult decoded = AudioClip::Decode(std::as_bytes(source.bytes), source.Name());
  if (!decoded) {
    error = decoded.error;
    return std::nullopt;
  }
  return decoded.clip;
}

}  // namespace engine
