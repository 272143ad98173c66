/*
 * Finds the player's imported songs on the device and turns each complete folder into a
 * description. The list is read from disk anew on each call: folders are collected and sorted,
 * then each is checked for its files, its JSON is parsed, and the fields that the folder itself
 * decides are overwritten. A song that falls short is logged and skipped, so it does not cost the
 * others.
 */
#include "audio/ImportedSongs.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "audio/SongID.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace Ryzo::Scripts::Audio {

std::filesystem::path ImportedSongs::Folder() { return engine::Paths::DataFolder(std::string(kFolder)); }

std::filesystem::path ImportedSongs::SongFolder(std::string_view assetID) { return Folder() / std::string(assetID); }

std::optional<std::filesystem::path> ImportedSongs::AudioFile(const std::filesystem::path& songFolder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(songFolder, error)) {
    // The stem drops only the last extension: "song.ogg" matches, "song.old.ogg" does not. Of
    // several matches the first in directory order is taken, and that order is unspecified.
    if (entry.is_regular_file(error) && entry.path().stem() == kAudioStem) return entry.path();
  }
  return std::nullopt;
}

std::vector<SongDescription> ImportedSongs::Descriptions() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(error) && !name.starts_with('.')) folders.push_back(entry.path());
  }
  std::ranges::sort(folders);
  std::vector<SongDescription> descriptions;
  for (const auto& folder : folders) {
    const std::string shown = std::string(kFolder) + "/" + folder.filename().string();
    const auto text = engine::Files::ReadText(folder / std::string(kDescriptionFile));
    if (!text || !engine::Files::Exists(folder / std::string(kBeatMapFile)) || !AudioFile(folder)) {
      engine::Debug::LogWarning("Imported song " + SongID::Shown(folder.filename().string()) +
                                " left out: its folder lacks its description, beat map or audio.");
      continue;
    }
    SongDescription description;
    // Broken JSON and a member that from_json refuses both throw, and both end in the catch below.
    try {
      nlohmann::json::parse(*text).get_to(description);
    } catch (const std::exception& problem) {
      engine::Debug::LogWarning("Imported song " + shown + " left out: " + problem.what());
      continue;
    }
    // The folder is the song: its name is the id, whatever the description says.
    description.assetID = folder.filename().string();
    // Set after parsing so the file cannot override them: a description with "isBuiltin": true
    // still comes out imported and not built in.
    description.isImported = true;
    description.isBuiltin = false;
    description.musicKind = MusicKind::More;
    description.sourceFile = shown + "/" + std::string(kDescriptionFile);
    descriptions.push_back(std::move(description));
  }
  return descriptions;
}

}  // namespace Ryzo::Scripts::Audio
