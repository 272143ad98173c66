// `pulsehop import PATH...`: turns the player's own music (audio files, folders of them, community chart
// folders) into levels kept in the data folder, beside the built-in songs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "engine/storage/Paths.h"
#include "import/SongImporter.h"

namespace {

namespace Import = Ryzo::Scripts::Import;

// One line redrawn in place while a terminal watches; nothing when the output goes to a file.
class ProgressBar {
 public:
  // With a single source or none the bar stays off even on a terminal, so Show never divides by a
  // _total of 0.
  explicit ProgressBar(int total) : _total(total), _shown(total > 1 && isatty(fileno(stderr))) {}
  void Show(int done, double part, const std::string& name) {
    if (!_shown) return;
    constexpr int kWidth = 30;
    // part is the finished fraction of the current source and done counts the ones before it: done
    // 1, part 0.5 of 4 gives 0.375, drawn as 11 of 30 marks, 37% and 2/4.
    const double whole = (done + part) / _total;
    // part has to stay within 0 to 1 and done below _total; past that filled exceeds kWidth, and
    // the negative rest below would turn into a huge string length.
    const int filled = static_cast<int>(whole * kWidth);
    // The carriage return goes back over the previous bar and the escape at the end erases what a
    // longer name left behind. Names are cut at 40 bytes to keep the line short.
    std::fprintf(stderr, "\r[%s%s] %3d%% %d/%d %.40s\x1b[K", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), static_cast<int>(whole * 100),
                 done + 1, _total, name.c_str());
    std::fflush(stderr);
  }
  // Call before printing anything else, since the bar leaves the cursor on its own line.
  void Clear() {
    if (_shown) std::fprintf(stderr, "\r\x1b[K");
  }

 private:
  int _total;
  bool _shown;
};

// Status 2 marks a wrong command line; work that was tried and failed gives 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "pulsehop import: %s (see pulsehop import --help)\n", message.c_str());
  return 2;
}

int RunImport(std::span<const std::string> args) {
  app::CommandLine line(args, {"data-dir", "difficulty", "remove"});
  if (!line.Ok()) return Fail(line.Error());
  // Set ahead of both branches, so removing and importing work on the same folder.
  if (auto dataDir = line.Value("data-dir")) engine::Paths::SetPersistentDataPath(*dataDir);

  if (auto id = line.Value("remove")) {
    if (!line.Positionals().empty()) return Fail("--remove takes no PATH");
    std::string error;
    if (!Import::RemoveImportedSong(*id, error)) {
      std::fprintf(stderr, "pulsehop import: %s\n", error.c_str());
      return 1;
    }
    std::printf("removed %s\n", id->c_str());
    return 0;
  }

  if (line.Positionals().empty()) return Fail("needs at least one PATH");
  // Parsed before any source is touched, so a bad value stops the command with nothing imported.
  auto difficulty = Import::ParseDifficulty(line.Value("difficulty").value_or("hard"));
  if (!difficulty) return Fail("--difficulty is one of easy, medium, hard, expert");

  std::vector<std::filesystem::path> sources;
  int failed = 0;
  // One PATH may stand for many songs, so all are expanded first and the bar knows its total. A
  // PATH with none counts as a failure, but the others still go ahead.
  for (const std::string& path : line.Positionals()) {
    auto found = Import::ImportSources(path);
    if (found.empty()) {
      std::fprintf(stderr, "%s: refused: no audio file or chart folder there\n", path.c_str());
      ++failed;
    }
    sources.insert(sources.end(), found.begin(), found.end());
  }

  ProgressBar bar(static_cast<int>(sources.size()));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const std::string name = sources[i].filename().string();
    const int done = static_cast<int>(i);
    bar.Show(done, 0, name);
    // The callback borrows done and name from this turn of the loop, so it must not be kept after
    // ImportSong returns.
    auto result = Import::ImportSong(sources[i], *difficulty, [&](double part) { bar.Show(done, part, name); });
    bar.Clear();
    if (auto* problem = std::get_if<std::string>(&result)) {
      std::fprintf(stderr, "%s: refused: %s\n", sources[i].string().c_str(), problem->c_str());
      ++failed;
      continue;
    }
    const auto& song = std::get<Import::ImportedSong>(result);
    // Successes go to standard output and refusals to standard error, so a script can split them.
    // A length of 125.7 s is cut to 125 and prints as 2:05.
    std::printf("%s: imported as \"%s\": %d tiles, %.0f bpm, %d:%02d long, in %.1f s\n", sources[i].string().c_str(),
                song.assetID.c_str(), song.tiles, song.bpm, static_cast<int>(song.seconds) / 60,
                static_cast<int>(song.seconds) % 60, song.elapsed);
  }
  // One refused PATH or song is enough for status 1, even when the rest were imported.
  return failed == 0 ? 0 : 1;
}

}  // namespace

PH_COMMAND(.name = "import", .summary = "make levels of your own music",
           .usage =
               "usage: pulsehop import PATH... [--difficulty easy|medium|hard|expert] [--data-dir DIR]\n"
               "       pulsehop import --remove ID [--data-dir DIR]\n\n"
               "Makes a level of each song and keeps it in the data folder (My Music/<id>/), where the\n"
               "song list shows it under More. PATH is an audio file (Ogg Vorbis, Opus, FLAC, WAV, MP3),\n"
               "a folder searched for them, or a Frets on Fire chart folder (song.ini, notes.mid,\n"
               "song.ogg), whose notes become the tiles. Importing a song again replaces it. A file\n"
               "that is not audio, is silent, shorter than 20 s or longer than 30 minutes is refused.\n\n"
               "  --difficulty D  how close tiles may come: easy, medium, hard (default), expert\n"
               "  --remove ID     delete the imported song with that id (see pulsehop songs)\n"
               "  --data-dir DIR  the player's data folder (default $XDG_DATA_HOME/pulsehop)",
           .run = RunImport);
