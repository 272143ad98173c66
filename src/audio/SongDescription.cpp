/*
 * Fills a song description from JSON or from a resource name. Reading JSON overwrites only the
 * members present and throws on a wrong shape. The setup methods both work from the id, so it has
 * to be in place before the addresses are built.
 */
#include "audio/SongDescription.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/net/Url.h"

namespace Ryzo::Scripts::Audio {
namespace {

constexpr std::string_view kNameSeparator = " - ";

}  // namespace

void SongDescription::SetupBaseDescription(std::string_view nameInResource) {
  if (!nameInResource.empty()) assetID = nameInResource;
  const std::string_view name = assetID;
  const std::size_t split = name.find(kNameSeparator);
  // An id without the separator leaves both names as they were.
  if (split == std::string_view::npos) return;
  songName = name.substr(0, split);
  std::string_view rest = name.substr(split + kNameSeparator.size());
  // "Blue - Ann - Live" gives the title "Blue" and the author "Ann"; the third piece is dropped.
  // Without a second separator, find returns npos and substr takes all of the rest.
  author = rest.substr(0, rest.find(kNameSeparator));
}

void SongDescription::SetupPathURL(std::string_view basePath) {
  // Only the id and the suffixes are encoded; basePath goes in as given, so its slashes survive.
  const std::string base = std::string(basePath) + engine::Url::Encode(assetID);
  urlPathFullSong = base + engine::Url::Encode(".txt");
  urlPathDemo = base + engine::Url::Encode(" - Demo.txt");
}

void from_json(const nlohmann::json& json, SongDescription& description) {
  if (!json.is_object()) throw std::invalid_argument("a song description is an object");
  auto read = [&json](const char* key, auto& field) {
    if (json.contains(key)) json.at(key).get_to(field);
  };
  read("assetID", description.assetID);
  read("songName", description.songName);
  read("author", description.author);
  if (json.contains("musicKind")) {
    const auto& kind = json.at("musicKind");
    std::optional<MusicKind> parsed;
    if (kind.is_string()) {
      parsed = ParseMusicKind(kind.get<std::string>());
    } else if (kind.is_number_integer() && kind.get<int>() >= 0 && kind.get<int>() <= 2) {
      // The range is tested before the cast, since 3 would become a value with no enumerator.
      parsed = static_cast<MusicKind>(kind.get<int>());
    }
    if (!parsed) throw std::invalid_argument("musicKind is none of Pop, Edm, More");
    description.musicKind = *parsed;
  }
  read("isSpecialSong", description.isSpecialSong);
  read("isBuiltin", description.isBuiltin);
  read("isImported", description.isImported);
  read("urlPathFullSong", description.urlPathFullSong);
  read("urlPathDemo", description.urlPathDemo);
}

}  // namespace Ryzo::Scripts::Audio
