// `pulsehop songs`: lists the song catalogue as the game builds it at start, with what the player has
// on the device and their best scores.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "app/RunFolders.h"
#include "audio/SongList.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using Ryzo::Scripts::Audio::MusicKindName;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Audio::SongList;

// Builds the song catalogue from the chosen asset and data folders and prints it as a table or as
// JSON. The folders, the preferences store and the log sink are set up first, because the SongList
// component created after them works from that shared state. The component loads the descriptions
// and is initialized, and the catalogue is then read through the static SongInfos. Both output
// forms are made from one JSON array, so they show the same values. Wrong arguments or a missing
// assets folder end with status 2.
int RunSongs(std::span<const std::string> args) {
  app::CommandLine line(args, {"data-dir", "assets"});
  if (!line.Ok() || !line.Positionals().empty()) {
    std::fprintf(stderr, "pulsehop songs: %s (see pulsehop songs --help)\n",
                 line.Ok() ? "takes no arguments" : line.Error().c_str());
    return 2;
  }
  if (auto assets = line.Value("assets")) {
    if (!engine::Files::DirectoryExists(*assets)) {
      std::fprintf(stderr, "pulsehop songs: not a folder: %s\n", assets->c_str());
      return 2;
    }
  }
  app::UseAssetFolders(line);
  const std::filesystem::path dataDir =
      line.Value("data-dir") ? std::filesystem::path(*line.Value("data-dir")) : engine::Paths::DefaultPersistentDataPath();
  engine::Paths::SetPersistentDataPath(dataDir);
  // A listing never creates a store: without one, nothing has been played yet.
  const std::filesystem::path prefs = dataDir / "prefs.sqlite";
  if (engine::Files::Exists(prefs)) engine::PlayerPrefs::OpenShared(prefs);

  // Log lines (a refused description) go to stderr, so stdout stays machine-readable.
  engine::Debug::SetSink([](engine::LogLevel, std::string_view text) {
    // A string_view need not end in a zero byte, so the length is passed as the precision; %.*s
    // takes it as an int, hence the cast.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  });
  engine::Application application;
  auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
  list.GetListSongDescriptions();
  list.Initialize();

  // Starting from an explicit array makes an empty catalogue print as []; a default-made JSON
  // value would print as null.
  nlohmann::ordered_json songs = nlohmann::ordered_json::array();
  for (const auto& song : SongList::SongInfos()) {
    // A braced list whose entries are all pairs starting with a string becomes a JSON object, not
    // an array of arrays. The table below looks its values up by these keys.
    songs.push_back({{"assetID", song->AssetID()},
                     {"songName", song->SongName()},
                     {"author", song->Author()},
                     {"musicKind", MusicKindName(song->MusicKind())},
                     {"isBuiltin", song->IsBuiltin()},
                     {"isImported", song->IsImported()},
                     {"isFullSongAvailable", song->IsFullSongAvailable()},
                     {"isDemoAvailable", song->IsDemoAvailable()},
                     {"bestScore", song->BestScore()}});
  }
  if (line.Has("json")) {
    std::printf("%s\n", songs.dump(2).c_str());
  } else {
    // The widths match the row format below, so change both together. They are minimums: an ID
    // longer than 40 characters is printed whole and pushes the rest of its row to the right.
    std::printf("%-40s %-5s %-8s %-5s %-5s %s\n", "SONG", "KIND", "BUILT-IN", "FULL", "DEMO", "BEST");
    for (const auto& song : songs) {
      std::printf("%-40s %-5s %-8s %-5s %-5s %d\n", song["assetID"].get<std::string>().c_str(),
                  song["musicKind"].get<std::string>().c_str(), song["isBuiltin"].get<bool>() ? "yes" : "no",
                  song["isFullSongAvailable"].get<bool>() ? "yes" : "no",
                  song["isDemoAvailable"].get<bool>() ? "yes" : "no", song["bestScore"].get<int>());
    }
  }
  engine::PlayerPrefs::CloseShared();
  return 0;
}

}  // namespace

PH_COMMAND(.name = "songs", .summary = "list the song catalogue",
           .usage =
               "usage: pulsehop songs [--json] [--data-dir DIR] [--assets DIR]\n\n"
               "Lists every song of the catalogue: asset id, name, author, kind, whether it is built in,\n"
               "whether its full song and its demo are on the device, and the best score.\n\n"
               "  --json          print a JSON array instead of a table\n"
               "  --data-dir DIR  the player's data folder (default $XDG_DATA_HOME/pulsehop)\n"
               "  --assets DIR    a folder laid over the shipped assets (its songs join the catalogue)",
           .run = RunSongs);
