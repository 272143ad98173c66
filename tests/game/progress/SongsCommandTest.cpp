// `pulsehop songs`, run as a process on a data folder prepared by the test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome Songs(const std::string& arguments) {
  const std::string command = std::string(PH_BINARY) + " songs " + arguments + " 2>/dev/null";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  while (const size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  run.status = WEXITSTATUS(pclose(pipe));
  return run;
}

TEST(SongsCommand, ListsTheCatalogueWithWhatIsOnTheDeviceAndTheBestScores) {
  testing_storage::TestFolder data;
  data.Write("Music Game/Skyline Sprint - Voltmere - Demo", "an archive");
  {
    engine::PlayerPrefs prefs(data / "prefs.sqlite");
    prefs.SetInt("SongInfo bestscore Glass Horizon - Voltmere", 1234);
  }
  const Outcome run = Songs("--json --data-dir '" + data.Path().string() + "'");
  ASSERT_EQ(run.status, 0);
  const auto songs = nlohmann::json::parse(run.out);
  ASSERT_TRUE(songs.is_array());
  EXPECT_GE(songs.size(), 2u);
  bool sawGlass = false;
  bool sawSkyline = false;
  for (const auto& song : songs) {
    for (const char* key : {"assetID", "songName", "author", "musicKind", "isBuiltin", "isFullSongAvailable",
                            "isDemoAvailable", "bestScore"})
      EXPECT_TRUE(song.contains(key)) << key;
    if (song["assetID"] == "Glass Horizon - Voltmere") {
      sawGlass = true;
      EXPECT_EQ(song["bestScore"], 1234);
      EXPECT_EQ(song["isBuiltin"], true);
    }
    if (song["assetID"] == "Skyline Sprint - Voltmere") {
      sawSkyline = true;
      EXPECT_EQ(song["isDemoAvailable"], true);
      EXPECT_EQ(song["isFullSongAvailable"], false);
    }
  }
  EXPECT_TRUE(sawGlass && sawSkyline);
}

TEST(SongsCommand, RefusesStrayArgumentsAndMissingFolders) {
  EXPECT_EQ(Songs("extra").status, 2);
  EXPECT_EQ(Songs("--assets /nonexistent/folder").status, 2);
}

}  // namespace
