#pragma once
// The player's own songs, imported into the data folder. Each lives in "My Music/<AssetID>/": its audio
// ("song" with the extension of its format), its beat map and its description. The importer writes these
// folders whole (a folder beside, then a rename); the catalogue only reads them.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/SongDescription.h"

namespace Ryzo::Scripts::Audio {

class ImportedSongs {
 public:
  static constexpr std::string_view kFolder = "My Music";
  static constexpr std::string_view kAudioStem = "song";
  static constexpr std::string_view kBeatMapFile = "beatmap.txt";
  static constexpr std::string_view kDescriptionFile = "description.json";

  // "<persistent data folder>/My Music", created on first use.
  static std::filesystem::path Folder();
  // The folder of one song; the id must pass SongID.
  static std::filesystem::path SongFolder(std::string_view assetID);
  // The song's audio file ("song.*") in its folder, or none.
  static std::optional<std::filesystem::path> AudioFile(const std::filesystem::path& songFolder);
  // The description of every complete song folder, sorted by id. A folder without its files or whose
  // description does not read is left out with one log line; folders being written (a leading dot) are
  // passed over.
  static std::vector<SongDescription> Descriptions();
};

}  // namespace Ryzo::Scripts::Audio
