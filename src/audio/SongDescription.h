#pragma once
// The authored data of one song (assets/Songs/<AssetID>.json). The catalogue turns each into a SongInfo.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "audio/MusicKind.h"
#include "engine/storage/Asset.h"

namespace Ryzo::Scripts::Audio {

class SongDescription {
 public:
  const std::string& AssetID() const { return assetID; }
  const std::string& SongName() const { return songName; }
  const std::string& Author() const { return author; }
  Audio::MusicKind MusicKind() const { return musicKind; }
  bool IsSpecialSong() const { return isSpecialSong; }
  bool IsBuiltin() const { return isBuiltin; }
  const std::string& URLPathFullSong() const { return urlPathFullSong; }
  const std::string& URLPathDemo() const { return urlPathDemo; }

  // Authoring aid: the id from a resource name "Song - Author", and the two names from its pieces.
  // An empty name keeps the id and re-reads the names from it.
  void SetupBaseDescription(std::string_view nameInResource = {});
  // Authoring aid: both download addresses inside one server folder; basePath ends with "/".
  void SetupPathURL(std::string_view basePath);

  // Whether an id may name files: letters, digits, blanks, "-", "_" and "." only, not starting with ".",
  // at most kMaxAssetIDLength bytes. Downloaded files are named after it, so nothing else gets through.
  static constexpr std::size_t kMaxAssetIDLength = 200;
  static bool IsSafeAssetID(std::string_view id);

  std::string assetID;
  std::string songName;
  std::string author;
  Audio::MusicKind musicKind = Audio::MusicKind::Pop;
  bool isSpecialSong = false;
  bool isBuiltin = false;
  std::string urlPathFullSong;
  std::string urlPathDemo;
};

// musicKind is read as its name ("Edm") or its number; missing members keep their defaults.
void from_json(const nlohmann::json& json, SongDescription& description);

}  // namespace Ryzo::Scripts::Audio

template <>
struct engine::AssetLoader<Ryzo::Scripts::Audio::SongDescription>
    : engine::JsonDataLoader<Ryzo::Scripts::Audio::SongDescription> {};
