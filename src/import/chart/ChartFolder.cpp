/*
 * Turns a chart folder into a title, an artist, stem paths and note times. ReadParts does the
 * shared work: it finds and parses song.ini and notes.mid and puts the notes on the audio's clock.
 * ReadChartNotes hands those notes on whole, while ReadChartFolder also collects the audio files
 * and thins the notes. A failure travels up as the string in the variant, so each step tests for
 * it before taking the value.
 */
#include "import/chart/ChartFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "import/chart/ChartNotes.h"
#include "import/chart/MidiFile.h"
#include "import/chart/SongIni.h"

namespace Ryzo::Scripts::Import {
namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The regular file in `folder` called `name` in any case; an exact match wins.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& folder, const std::string& name) {
  std::error_code error;
  if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
  std::optional<std::filesystem::path> found;
  // The error_code overloads make a missing or unreadable folder end the search with nothing found
  // instead of throwing. When several names differ only in case, the last one listed wins, and the
  // listing order is unspecified.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!SameNameIgnoringCase(it->path().filename().string(), name)) continue;
    if (std::filesystem::is_regular_file(it->path(), error)) found = it->path();
  }
  return found;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ChartParts {
  SongIni ini;
  std::vector<double> notes;  // chords merged, delay applied, not thinned
};

std::variant<ChartParts, std::string> ReadParts(const std::filesystem::path& folder, Difficulty difficulty) {
  const auto iniPath = FindFile(folder, "song.ini");
  const auto midiPath = FindFile(folder, "notes.mid");
  if (!iniPath) return std::string("no song.ini in the folder");
  if (!midiPath) return std::string("no notes.mid in the folder");
  const auto iniText = ReadText(*iniPath);
  if (!iniText) return std::string("cannot read song.ini");
  auto midi = MidiFile::Read(*midiPath);
  if (auto* error = std::get_if<std::string>(&midi)) return "notes.mid: " + *error;
  const MidiFile& file = std::get<MidiFile>(midi);
  const auto track = GuitarTrack(file);
  if (auto* error = std::get_if<std::string>(&track)) return "notes.mid: " + *error;

  ChartParts parts{.ini = SongIni::Parse(*iniText)};
  // MergeChords needs ascending times, which FretNoteTimes guarantees.
  parts.notes = MergeChords(FretNoteTimes(file, *std::get<const MidiFile::Track*>(track), difficulty));
  // The delay holds the chart back against the audio; notes it would move before the audio starts are lost.
  for (double& t : parts.notes) t += parts.ini.delaySeconds;
  // With a delay of -0.5 s a note at 0.3 s lands at -0.2 s and goes; one at 0.8 s stays, at 0.3 s.
  std::erase_if(parts.notes, [](double t) { return t < 0; });
  // Tested after the delay, so a chart whose notes were all moved before zero is refused too.
  if (parts.notes.empty()) return std::string("notes.mid: no notes at this difficulty");
  return parts;
}

}  // namespace

bool IsChartFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error) && FindFile(folder, "song.ini") && FindFile(folder, "notes.mid");
}

std::variant<std::vector<double>, std::string> ReadChartNotes(const std::filesystem::path& folder,
                                                              Difficulty difficulty) {
  auto parts = ReadParts(folder, difficulty);
  if (auto* error = std::get_if<std::string>(&parts)) return *error;
  return std::move(std::get<ChartParts>(parts).notes);
}

std::variant<ChartSong, std::string> ReadChartFolder(const std::filesystem::path& folder, Difficulty difficulty) {
  auto read = ReadParts(folder, difficulty);
  if (auto* error = std::get_if<std::string>(&read)) return *error;
  auto& parts = std::get<ChartParts>(read);
  ChartSong song;
  // A folder given with a trailing separator has an empty last part.
  const auto folderName = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
  // "songs/abc/" has no filename, so its parent path "songs/abc" supplies "abc" when song.ini
  // gives no title.
  song.title = parts.ini.title.empty() ? folderName.string() : parts.ini.title;
  song.artist = parts.ini.artist;
  const auto music = FindFile(folder, "song.ogg");
  // IsChartFolder does not ask for song.ogg, so a folder it accepts can still be refused here.
  if (!music) return std::string("no song.ogg in the folder");
  // Must stay first: MixStems takes the mix's rate and channel count from the first stem.
  song.stems.push_back(*music);
  for (const char* stem : {"guitar.ogg", "rhythm.ogg", "drums.ogg"})
    if (const auto path = FindFile(folder, stem)) song.stems.push_back(*path);
  // At Hard's gap of 0.2 s, notes at 1.0, 1.1 and 1.25 s become 1.0 and 1.25 s.
  song.notes = ThinToGap(parts.notes, TileGap(difficulty));
  return song;
}

}  // namespace Ryzo::Scripts::Import
