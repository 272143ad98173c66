#pragma once
// The authored data of one song (assets/Songs/<AssetID>.json). The catalogue turns each into a SongInfo.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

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
  bool IsImported() const { return isImported; }
  const std::string& URLPathFullSong() const { return urlPathFullSong; }
  const std::string& URLPathDemo() const { return urlPathDemo; }

  // Authoring aid: the id from a resource name "Song - Author", and the two names from its pieces.
  // An empty name keeps the id and re-reads the names from it.
  void SetupBaseDescription(std::string_view nameInResource = {});
  // Authoring aid: both download addresses inside one server folder; basePath ends with "/". The id is
  // percent-encoded there, so a title holding "?", "#" or "&" still names its own file.
  void SetupPathURL(std::string_view basePath);

  std::string assetID;
  std::string songName;
  std::string author;
  Audio::MusicKind musicKind = Audio::MusicKind::Pop;
  bool isSpecialSong = false;
  bool isBuiltin = false;
  // One of the player's own songs, in its folder under "My Music" (ImportedSongs).
  bool isImported = false;
  std::string urlPathFullSong;
  std::string urlPathDemo;
  // Where the description was read from ("Songs/X.json"), for log lines; empty for one made in code.
  std::string sourceFile;
};

// musicKind is read as its name ("Edm") or its number; missing members keep their defaults.
void from_json(const nlohmann::json& json, SongDescription& description);

}  // namespace Ryzo::Scripts::Audio

template <>
struct engine::AssetLoader<Ryzo::Scripts::Audio::SongDescription>
    : engine::JsonDataLoader<Ryzo::Scripts::Audio::SongDescription> {};
