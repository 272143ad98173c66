// `pulsehop songs`, run as a process on a data folder prepared by the test.
#include <gtest/gtest.h>

#include <filesystem>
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
  // The file is named by the song's asset id plus " - Demo", and its content is not a real
  // archive; the listing must still report a demo, and no full song.
  data.Write("Music Game/Skyline Sprint - Voltmere - Demo", "an archive");
  {
    // Scoped so that the store is closed before another process opens the same file.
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
  // Without this check a listing that lacks either song would pass, since the expectations inside
  // the loop would never run for it.
  EXPECT_TRUE(sawGlass && sawSkyline);
}

// A store it cannot open (its journal's name is taken by a folder, which no permission gets past) is not
// damaged: the listing goes on without it and leaves it exactly as it was.
TEST(SongsCommand, LeavesAStoreItCannotOpenAsItIs) {
  testing_storage::TestFolder data;
  const auto store = data / "prefs.sqlite";
  { engine::PlayerPrefs(store).SetInt("SongInfo bestscore Glass Horizon - Voltmere", 4592); }
  // Read after the temporary store above has been destroyed, so these are the bytes of a closed
  // file and can be compared after the run.
  const std::string bytes = testing_storage::ReadFile(store);
  std::filesystem::create_directory(data / "prefs.sqlite-wal");

  const auto run = Songs({"--json", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The run succeeds with status 0, yet the user is told on the error stream which file could not
  // be used.
  EXPECT_NE(run.err.find("prefs.sqlite"), std::string::npos) << run.err;
  EXPECT_FALSE(nlohmann::json::parse(run.out).empty()) << "the catalogue is listed all the same";
  // Checks that the store was not set aside under a name marking it as corrupt; the byte
  // comparison then covers its content.
  for (const auto& name : data.List()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
  EXPECT_EQ(testing_storage::ReadFile(store), bytes);

  // With the folder out of the way the same file opens again and still holds the score, so nothing
  // was lost.
  std::filesystem::remove(data / "prefs.sqlite-wal");
  EXPECT_EQ(engine::PlayerPrefs(store).GetInt("SongInfo bestscore Glass Horizon - Voltmere"), 4592);
}

TEST(SongsCommand, RefusesStrayArgumentsAndMissingFolders) {
  // Status 2 sets a refused command line apart from a successful listing, which ends with 0.
  EXPECT_EQ(Songs({"extra"}).status, 2);
  EXPECT_EQ(Songs({"--assets", "/nonexistent/folder"}).status, 2);
}

}  // namespace
