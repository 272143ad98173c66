#pragma once
// Imports a player's music as levels: an audio file, or a community chart folder, becomes a song folder
// under "My Music" (ImportedSongs) that the catalogue lists beside the built-in songs. A song is written
// whole into a folder beside its place and renamed into it, so a failed or stopped import leaves nothing
// half written, and importing the same file again replaces the song.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {

struct ImportedSong {
  std::string assetID;
  std::string title;
  std::string artist;
  int tiles = 0;
  double bpm = 0;
  double seconds = 0;   // length of the song
  double elapsed = 0;   // seconds the import took
};

// 0 to 1 as the import goes on; called on the importing thread.
using ImportProgress = std::function<void(double)>;

// Songs outside these lengths are refused, seconds.
inline constexpr double kShortestSong = 20;
inline constexpr double kLongestSong = engine::kMaxSongSeconds;  // the limit every audio file is opened with

// "easy", "medium", "hard", "expert"; none for anything else.
std::optional<Difficulty> ParseDifficulty(std::string_view name);

// What a path names for import: itself when it is an audio file or a chart folder; in a folder, every
// chart folder and every audio file outside them, recursively, sorted by path. Empty when it names none.
std::vector<std::filesystem::path> ImportSources(const std::filesystem::path& path);

// The id of a song from its names: "Title - Artist", or the title alone; made safe for a folder name.
std::string ImportedSongID(const std::string& title, const std::string& artist);

// Imports one audio file or chart folder into the data folder's "My Music"; or a one-line reason it was
// refused (not audio, silent, shorter than 20 s, longer than 30 minutes, an unreadable chart).
std::variant<ImportedSong, std::string> ImportSong(const std::filesystem::path& source, Difficulty difficulty,
                                                   const ImportProgress& onProgress = {});

// Deletes an imported song's folder; false with the reason in error when there is none by that id.
bool RemoveImportedSong(std::string_view assetID, std::string& error);

}  // namespace Ryzo::Scripts::Import
