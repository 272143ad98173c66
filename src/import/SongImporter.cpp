/*
 * Takes a music source through one path: ImportSong sends a folder to FromChart and anything else
 * to FromAudioFile, and both hand their decoded track to FromAudio, which analyses it and builds
 * the beat map. The resulting Level is written into a staging folder by WriteFolder and then
 * renamed into place by Publish. A refusal travels back up as a one-line reason, in the string
 * side of a variant or in an optional. The song's id, worked out from its names, decides the
 * folder, so two sources that yield the same id replace each other.
 */
#include "import/SongImporter.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <nlohmann/json.hpp>
#include <system_error>

#include "audio/ImportedSongs.h"
#include "audio/SongID.h"
#include "engine/storage/Files.h"
#include "import/AubioLibrary.h"
#include "import/AudioFile.h"
#include "import/BeatMapMaker.h"
#include "import/SongAnalysis.h"
#include "import/TilePicker.h"
#include "import/chart/ChartNotes.h"
#include "levels/BeatMapCheck.h"

namespace Ryzo::Scripts::Import {
namespace {

using Audio::ImportedSongs;
namespace fs = std::filesystem;

// The analysis gives digital silence a level of -90, well under this.
constexpr double kSilentLoudness = -60;  // decibels: no stretch of the song is louder than this
// A level with exactly this many tiles is accepted.
constexpr int kFewestTiles = 8;
constexpr double kChartOggQuality = 0.5;

// Calling an empty std::function throws, so an import without a listener needs this test.
void Report(const ImportProgress& onProgress, double value) {
  if (onProgress) onProgress(value);
}

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 0x7F can be as plain char.
std::string Lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What a level is made of before it is written: the song's audio is either the source file itself or
// (for a chart's stems) a fresh mix.
struct Level {
  std::string title, artist;
  std::string beatMap;
  int tiles = 0;
  double bpm = 0, seconds = 0;
  fs::path copyAudio;       // the source file, copied as it is
  AudioTrack mixedAudio;    // written as Ogg when there is no file to copy
};

// Both limits are themselves allowed: a song of exactly 20 s passes.
std::optional<std::string> LengthProblem(double seconds) {
  if (seconds < kShortestSong) return "shorter than 20 s";
  if (seconds > kLongestSong) return "longer than 30 minutes";
  return std::nullopt;
}

// Completes a Level that arrives with its names, and for a file its audio path. Empty notes mean
// the tiles are picked from the onsets; notes that are given become the tiles as they are, and the
// difficulty's gap is not applied to them.
std::variant<Level, std::string> FromAudio(const AudioTrack& track, std::vector<double> notes, Level level,
                                           Difficulty difficulty, const ImportProgress& onProgress) {
  // The length comes first because it needs no analysis.
  if (const auto problem = LengthProblem(track.Seconds())) return *problem;
  if (!AubioLibrary::Get()) return std::string("this machine lacks the onset analysis (aubio)");
  const std::vector<float> mono = track.Mono();
  const SongAnalysis analysis = AnalyseSong(mono, track.rate);
  Report(onProgress, 0.8);
  if (analysis.peakLoudness < kSilentLoudness) return std::string("silent");
  const std::vector<double> tiles =
      notes.empty() ? PickTiles(analysis, {.minGap = TileGap(difficulty)}) : std::move(notes);
  level.beatMap = MakeBeatMap(analysis, tiles, level.title, level.artist);
  // Tiles are counted by reading the finished text back, not from the list above, so the count is
  // what a reader of the map finds. Text that does not parse, or has no Tile mark, counts as 0 and
  // is refused just below.
  const auto data = Levels::OnsetRawData::FromText(level.beatMap);
  const auto* tileMark = data ? data->GetMark("Tile") : nullptr;
  level.tiles = tileMark ? tileMark->GetValueVariableCount() : 0;
  if (level.tiles < kFewestTiles) return std::string("no beat to play in it");
  if (const auto problems = Levels::BeatMapCheck::Problems(level.beatMap); !problems.empty())
    return "its level does not hold together: " + problems.front();
  level.bpm = analysis.bpm;
  level.seconds = analysis.seconds;
  return level;
}

std::variant<Level, std::string> FromAudioFile(const fs::path& file, Difficulty difficulty,
                                               const ImportProgress& onProgress) {
  auto read = ReadAudioFile(file);
  if (auto* problem = std::get_if<std::string>(&read)) return *problem;
  Report(onProgress, 0.4);
  const AudioTags tags = ReadAudioTags(file);
  // Without a title tag, "Song.mp3" is titled "Song"; the artist may stay empty. Setting copyAudio
  // makes WriteFolder copy the file rather than encode one.
  Level level{.title = tags.title.empty() ? file.stem().string() : tags.title, .artist = tags.artist,
              .copyAudio = file};
  return FromAudio(std::get<AudioTrack>(read), {}, std::move(level), difficulty, onProgress);
}

std::variant<Level, std::string> FromChart(const fs::path& folder, Difficulty difficulty,
                                           const ImportProgress& onProgress) {
  auto chart = ReadChartFolder(folder, difficulty);
  if (auto* problem = std::get_if<std::string>(&chart)) return *problem;
  ChartSong& song = std::get<ChartSong>(chart);
  auto mixed = MixStems(song.stems);
  if (auto* problem = std::get_if<std::string>(&mixed)) return *problem;
  Report(onProgress, 0.4);
  MixedStems& stems = std::get<MixedStems>(mixed);
  // This must be refused here: FromAudio would take the empty list as a request to pick tiles from
  // the audio.
  if (song.notes.empty()) return std::string("its chart has no notes at that difficulty");
  AudioTrack track{.rate = stems.rate, .channels = stems.channels, .samples = std::move(stems.samples)};
  Level level{.title = song.title.empty() ? folder.filename().string() : song.title, .artist = song.artist};
  auto made = FromAudio(track, std::move(song.notes), std::move(level), difficulty, onProgress);
  // FromAudio only reads the track, so the samples can move into the level afterwards, and do so
  // only when there is a level to write.
  if (auto* done = std::get_if<Level>(&made)) done->mixedAudio = std::move(track);
  return made;
}

// On failure the folder is left as it stands, and ImportSong removes it.
std::optional<std::string> WriteFolder(const fs::path& folder, const Level& level, const std::string& assetID,
                                       const fs::path& source, Difficulty difficulty) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot make " + folder.string() + " (" + error.message() + ")";
  const std::string audio(ImportedSongs::kAudioStem);
  if (!level.copyAudio.empty()) {
    // "Song.MP3" is stored with the extension ".mp3". With no options given, copy_file fails if
    // the target exists, so the folder has to start out empty.
    fs::copy_file(level.copyAudio, folder / (audio + Lower(level.copyAudio.extension().string())), error);
    if (error) return "cannot copy the audio (" + error.message() + ")";
  } else {
    std::string problem;
    if (!WriteOggFile(folder / (audio + ".ogg"), level.mixedAudio, kChartOggQuality, problem)) return problem;
  }
  // Indexed by the enum's value, so the order must follow Difficulty's; the spellings are those
  // ParseDifficulty accepts.
  static constexpr std::array kDifficultyNames{"easy", "medium", "hard", "expert"};
  const nlohmann::ordered_json description{{"assetID", assetID},
                                           {"songName", level.title},
                                           {"author", level.artist},
                                           {"musicKind", "More"},
                                           {"isImported", true},
                                           {"importedFrom", source.filename().string()},
                                           {"difficulty", kDifficultyNames[static_cast<std::size_t>(difficulty)]}};
  for (const auto& [name, text] : {std::pair{ImportedSongs::kBeatMapFile, level.beatMap},
                                   std::pair{ImportedSongs::kDescriptionFile, description.dump(2) + "\n"}}) {
    if (!engine::Files::WriteReplace(folder / std::string(name), text))
      return "cannot write " + std::string(name) + " in " + folder.string();
  }
  return std::nullopt;
}

// Puts the finished folder in the song's place; an earlier import of it goes only once the new one is in.
std::optional<std::string> Publish(const fs::path& staged, const fs::path& target) {
  std::error_code error;
  const fs::path old = target.parent_path() / ("." + target.filename().string() + ".old");
  // A folder left by a stopped run would make the rename onto this name fail.
  fs::remove_all(old, error);
  const bool replacing = fs::exists(target, error);
  if (replacing) {
    fs::rename(target, old, error);
    if (error) return "cannot replace " + target.string() + " (" + error.message() + ")";
  }
  fs::rename(staged, target, error);
  if (error) {
    // Puts the earlier import back, so a failed replacement does not cost the player the song.
    if (replacing) fs::rename(old, target, error);
    return "cannot move the song into " + target.string();
  }
  // The new song is already in place, so a failure to clear the old one is not reported.
  fs::remove_all(old, error);
  return std::nullopt;
}

}  // namespace

// Matching is exact, so "Easy" gives none.
std::optional<Difficulty> ParseDifficulty(std::string_view name) {
  if (name == "easy") return Difficulty::Easy;
  if (name == "medium") return Difficulty::Medium;
  if (name == "hard") return Difficulty::Hard;
  if (name == "expert") return Difficulty::Expert;
  return std::nullopt;
}

std::vector<fs::path> ImportSources(const fs::path& path) {
  std::error_code error;
  // A single file is returned whatever its extension; whether it is audio shows when ImportSong
  // reads it.
  if (fs::is_regular_file(path, error)) return {path};
  if (!fs::is_directory(path, error)) return {};
  if (IsChartFolder(path)) return {path};
  std::vector<fs::path> sources;
  // A walk that fails part way still returns the sources found until then.
  for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (it->is_directory(error) && IsChartFolder(it->path())) {
      sources.push_back(it->path());
      // Without this, the audio files inside a chart folder would be listed as songs of their own.
      it.disable_recursion_pending();
    } else if (it->is_regular_file(error) && HasAudioExtension(it->path())) {
      sources.push_back(it->path());
    }
  }
  // Directory iteration has no specified order.
  std::ranges::sort(sources);
  return sources;
}

// Title "..A//B" with artist "C" gives "A B - C": the slashes become one space and the leading
// dots go. Different names can end up with the same id, as "A/B" and "A\B" do.
std::string ImportedSongID(const std::string& title, const std::string& artist) {
  std::string id;
  for (const unsigned char c : artist.empty() ? title : title + " - " + artist) {
    // Separators and control characters would reach outside the folder or break its name.
    const bool unsafe = c < 0x20 || c == 0x7F || c == '/' || c == '\\';
    if (unsafe) {
      if (!id.empty() && id.back() != ' ') id += ' ';
    } else {
      id += static_cast<char>(c);
    }
  }
  while (!id.empty() && (id.front() == '.' || id.front() == ' ')) id.erase(id.begin());
  // Removes one dot at a time and searches again, so "a...b" becomes "a..b" and then "a.b".
  for (std::size_t at; (at = id.find("..")) != std::string::npos;) id.erase(at, 1);
  if (id.size() > Audio::SongID::kMaxBytes) {
    id.resize(Audio::SongID::kMaxBytes);
    // Never end inside a multi-byte character.
    while (!id.empty() && (static_cast<unsigned char>(id.back()) & 0xC0) == 0x80) id.pop_back();
    // Once the continuation bytes are gone, their lead byte is last and has to go too. A
    // multi-byte character that ended exactly at the limit is dropped as well.
    if (!id.empty() && static_cast<unsigned char>(id.back()) >= 0xC0) id.pop_back();
  }
  while (!id.empty() && id.back() == ' ') id.pop_back();
  // A title of nothing but dots or separators ends up empty here. Songs that fall back to this
  // name share one id, so a later one replaces the earlier.
  if (id.empty() || Audio::SongID::Problem(id)) return "Imported Song";
  return id;
}

std::variant<ImportedSong, std::string> ImportSong(const fs::path& source, Difficulty difficulty,
                                                   const ImportProgress& onProgress) {
  const auto started = std::chrono::steady_clock::now();
  std::error_code error;
  const bool chart = fs::is_directory(source, error);
  auto made = chart ? FromChart(source, difficulty, onProgress) : FromAudioFile(source, difficulty, onProgress);
  if (auto* problem = std::get_if<std::string>(&made)) return *problem;
  const Level& level = std::get<Level>(made);
  const std::string assetID = ImportedSongID(level.title, level.artist);
  const fs::path target = ImportedSongs::SongFolder(assetID);
  // Staging beside the target lets Publish move the folder with a plain rename. Ids made by
  // ImportedSongID never start with a dot, so this name cannot be another song's id.
  const fs::path staged = target.parent_path() / ("." + assetID + ".part");
  // Clears what a stopped import left, which would otherwise block the audio copy or be published
  // with the new song.
  fs::remove_all(staged, error);
  auto problem = WriteFolder(staged, level, assetID, source, difficulty);
  if (!problem) problem = Publish(staged, target);
  if (problem) {
    fs::remove_all(staged, error);
    return *problem;
  }
  Report(onProgress, 1.0);
  return ImportedSong{.assetID = assetID,
                      .title = level.title,
                      .artist = level.artist,
                      .tiles = level.tiles,
                      .bpm = level.bpm,
                      .seconds = level.seconds,
                      .elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
}

bool RemoveImportedSong(std::string_view assetID, std::string& error) {
  // The id is checked before it becomes a path, because that path is later deleted with everything
  // in it.
  if (const auto problem = Audio::SongID::Problem(assetID)) {
    error = "not a song id: " + *problem;
    return false;
  }
  const fs::path folder = ImportedSongs::SongFolder(assetID);
  std::error_code failure;
  if (!fs::is_directory(folder, failure)) {
    error = "no imported song " + Audio::SongID::Shown(assetID);
    return false;
  }
  fs::remove_all(folder, failure);
  // Some of the folder's files may already be gone when this is reported.
  if (failure) {
    error = "cannot delete " + folder.string() + " (" + failure.message() + ")";
    return false;
  }
  return true;
}

}  // namespace Ryzo::Scripts::Import
