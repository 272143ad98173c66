// `pulsehop songs`, run as a process on a data folder prepared by the test.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"

namespace {

testing_process::Outcome Songs(const std::vector<std::string>& arguments) {
  return testing_process::RunCommand("songs", arguments);
}

TEST(SongsCommand, ListsTheCatalogueWithWhatIsOnTheDeviceAndTheBestScores) {
  testing_storage::TestFolder data;
  data.Write("Music Game/Skyline Sprint - Voltmere - Demo", "an archive");
  {
    engine::PlayerPrefs prefs(data / "prefs.sqlite");
    prefs.SetInt("SongInfo bestscore Glass Horizon - Voltmere", 1234);
  }
  const auto run = Songs({"--json", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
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
  EXPECT_EQ(Songs({"extra"}).status, 2);
  EXPECT_EQ(Songs({"--assets", "/nonexistent/folder"}).status, 2);
}

}  // namespace
