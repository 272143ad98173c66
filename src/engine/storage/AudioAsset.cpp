#include "engine/storage/AudioAsset.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, 4> kAudioExtensions{".ogg", ".wav", ".flac", ".mp3"};
}  // namespace

std::span<const std::string_view> AssetLoader<ClipAsset>::Extensions() { return kAudioExtensions; }

std::optional<ClipAsset> AssetLoader<ClipAsset>::Decode(const AssetSource& source, std::string& error) {
  // A streamed clip keeps its own copy of the encoded bytes.
  const auto bytes = std::as_bytes(source.bytes);
  AudioClipResult decoded = AudioClip::Open(std::vector<std::byte>(bytes.begin(), bytes.end()), source.Name());
  if (!decoded) {
    error = decoded.error;
    return std::nullopt;
  }
  return decoded.clip;
}

}  // namespace engine
