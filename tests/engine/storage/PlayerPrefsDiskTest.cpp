// The store on a disk that fails: a full or failing disk, a file that cannot be opened, a damaged file,
// and two games creating the store at once. The player's saved progress must come through each intact.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/storage/FaultyDisk.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_storage::DiskFault;
using testing_storage::FaultyDisk;
using testing_storage::LogCapture;
using testing_storage::ReadFile;
using testing_storage::TestFolder;

constexpr const char* kBestKey = "SongInfo bestscore Neon Tidal - Kestrel Bloom";
constexpr const char* kCoinKey = "GamePref coinplayer";

// A store the player has played on: a best score and some coins, closed cleanly.
fs::path SeedPlayedStore(const TestFolder& folder) {
  const fs::path file = folder / "prefs.sqlite";
  engine::PlayerPrefs prefs(file);
  prefs.SetInt(kBestKey, 4592);
  prefs.SetInt(kCoinKey, 1234);
  return file;
}

bool HasCorruptCopy(const TestFolder& folder) {
  const auto names = folder.List();
  return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.find(".corrupt-") != n.npos; });
}

struct DiskCase {
  const char* what;
  DiskFault fault;
  const char* error;  // what the log line must name
  bool readable;      // the saved values can still be read into memory
};
constexpr DiskCase kDiskCases[] = {
    {"full disk", DiskFault::Full, "disk I/O error", true},
    {"failing disk", DiskFault::IoError, "disk I/O error", false},
    {"file that cannot be opened", DiskFault::CantOpen, "unable to open database file", false},
    {"file without permission", DiskFault::Permission, "access permission denied", false},
};

TEST(PlayerPrefsDisk, AStartOnAFailingDiskLeavesTheFileAsItWasAndRunsInMemory) {
  for (const DiskCase& c : kDiskCases) {
    SCOPED_TRACE(c.what);
    TestFolder folder;
    const fs::path file = SeedPlayedStore(folder);
    const std::string bytes = ReadFile(file);
    {
      FaultyDisk disk(folder.Path(), c.fault);
      LogCapture log;
      {
        engine::PlayerPrefs prefs(file);
        EXPECT_FALSE(prefs.IsPersistent());
        EXPECT_TRUE(prefs.MovedAsideTo().empty());
        EXPECT_EQ(prefs.GetInt(kBestKey), c.readable ? 4592 : 0);
        prefs.SetInt("Audio bgsoundvalue", 1);  // a write on the same disk as the open
        EXPECT_EQ(prefs.GetInt("Audio bgsoundvalue"), 1) << "the session reads its own writes";
      }
      const auto errors = log.Errors();
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].find("prefs.sqlite"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("memory"), std::string::npos) << errors[0];
      EXPECT_EQ(errors[0].find("corrupt"), std::string::npos) << errors[0];
    }
    EXPECT_FALSE(HasCorruptCopy(folder));
    EXPECT_TRUE(ReadFile(file) == bytes) << "not a byte of the file changed";
    engine::PlayerPrefs afterwards(file);
    EXPECT_TRUE(afterwards.IsPersistent());
    EXPECT_EQ(afterwards.GetInt(kBestKey), 4592);
    EXPECT_EQ(afterwards.GetInt(kCoinKey), 1234);
  }
}

// The session read the saved values, so what it wrote since is newer than the file: it lands there as soon
// as the disk takes writes again, together, and keys it never touched keep the file's values.
TEST(PlayerPrefsDisk, WritesHeldInMemoryAreSavedOnceTheDiskTakesWritesAgain) {
  TestFolder folder;
  const fs::path file = SeedPlayedStore(folder);
  { engine::PlayerPrefs(file).SetString("Audio volume", "kept"); }
  FaultyDisk disk(folder.Path(), DiskFault::Full);
  LogCapture log;
  engine::PlayerPrefs prefs(file);
  ASSERT_FALSE(prefs.IsPersistent());
  prefs.SetInt(kBestKey, prefs.GetInt(kBestKey) + 8);
  prefs.DeleteKey(kCoinKey);
  {
    engine::PlayerPrefs::Transaction payout(prefs);
    prefs.SetInt("Reward getreward 2", 1);
    prefs.SetInt(kCoinKey, 50);
    EXPECT_TRUE(payout.Commit());
  }
  {
    engine::PlayerPrefs::Transaction undone(prefs);
    prefs.SetInt("undone", 1);
  }
  prefs.SetInt("GamePref firstplay", 0);  // still full: held too
  EXPECT_FALSE(prefs.IsPersistent());

  disk.Set(DiskFault::None);
  prefs.SetFloat("Audio uxsoundvalue", 0.5f);
  EXPECT_TRUE(prefs.IsPersistent()) << "the next write found the disk writable";
  engine::PlayerPrefs reader(file);
  EXPECT_EQ(reader.GetInt(kBestKey), 4600);
  EXPECT_EQ(reader.GetInt(kCoinKey), 50);
  EXPECT_EQ(reader.GetInt("Reward getreward 2"), 1);
  EXPECT_TRUE(reader.HasKey("GamePref firstplay"));
  EXPECT_EQ(reader.GetFloat("Audio uxsoundvalue"), 0.5f);
  EXPECT_FALSE(reader.HasKey("undone"));
  EXPECT_EQ(reader.GetString("Audio volume"), "kept");
  prefs.SetInt(kCoinKey, 51);  // on the file from now on
  EXPECT_EQ(reader.GetInt(kCoinKey), 51);
  EXPECT_EQ(log.Errors().size(), 1u) << "only the open failed";
}

// The disk fills while the game runs: the write it refuses is kept in memory with everything read so far,
// and lands on the file with the later ones once there is room again.
TEST(PlayerPrefsDisk, AWriteRefusedMidRunIsHeldUntilTheDiskHasRoom) {
  TestFolder folder;
  const fs::path file = SeedPlayedStore(folder);
  FaultyDisk disk(folder.Path());
  LogCapture log;
  engine::PlayerPrefs prefs(file);
  ASSERT_TRUE(prefs.IsPersistent());

  disk.Set(DiskFault::Full);
  prefs.SetInt(kBestKey, 5000);
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_EQ(prefs.GetInt(kBestKey), 5000) << "the game reads back what it wrote";
  EXPECT_EQ(prefs.GetInt(kCoinKey), 1234) << "and what was saved before";
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("database or disk is full"), std::string::npos) << log.Errors()[0];
  prefs.SetInt(kCoinKey, 1300);

  disk.Set(DiskFault::None);
  prefs.SetInt("GamePref firstplay", 0);
  EXPECT_TRUE(prefs.IsPersistent());
  engine::PlayerPrefs reader(file);
  EXPECT_EQ(reader.GetInt(kBestKey), 5000);
  EXPECT_EQ(reader.GetInt(kCoinKey), 1300);
  EXPECT_TRUE(reader.HasKey("GamePref firstplay"));
  EXPECT_EQ(log.Errors().size(), 1u);
}

// A session that could not read the file started from nothing: its values would replace the player's
// progress with less, so they are never written there, and saying so at the end keeps the loss visible.
TEST(PlayerPrefsDisk, AStoreThatCouldNotReadTheFileNeverWritesOverIt) {
  TestFolder folder;
  const fs::path file = SeedPlayedStore(folder);
  FaultyDisk disk(folder.Path(), DiskFault::IoError);
  LogCapture log;
  {
    engine::PlayerPrefs prefs(file);
    prefs.SetInt(kBestKey, 300);
    disk.Set(DiskFault::None);
    prefs.SetInt(kCoinKey, prefs.GetInt(kCoinKey) + 10);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(engine::PlayerPrefs(file).GetInt(kBestKey), 4592);
  }
  engine::PlayerPrefs afterwards(file);
  EXPECT_EQ(afterwards.GetInt(kBestKey), 4592);
  EXPECT_EQ(afterwards.GetInt(kCoinKey), 1234);
  const auto errors = log.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("2 changes"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("not saved"), std::string::npos) << errors[1];
}

// The damaged file is moved aside, but the disk is full, so no fresh store can be made yet: the log says
// where the old one went, and the session's writes start the new file once the disk has room.
TEST(PlayerPrefsDisk, ADamagedFileOnAFullDiskIsKeptAsideAndTheFreshStoreWaitsForRoom) {
  TestFolder folder;
  folder.Write("prefs.sqlite", std::string(4096, '\x5a'));
  FaultyDisk disk(folder.Path(), DiskFault::Full);
  LogCapture log;
  engine::PlayerPrefs prefs(folder / "prefs.sqlite");
  EXPECT_FALSE(prefs.IsPersistent());
  ASSERT_FALSE(prefs.MovedAsideTo().empty());
  EXPECT_TRUE(ReadFile(prefs.MovedAsideTo()) == std::string(4096, '\x5a'));
  ASSERT_EQ(log.Errors().size(), 1u);
  const std::string line = log.Errors()[0];
  EXPECT_NE(line.find(prefs.MovedAsideTo().filename().string()), std::string::npos) << line;
  EXPECT_EQ(line.find("nor replaced"), std::string::npos) << line;
  prefs.SetInt(kCoinKey, 5);

  disk.Set(DiskFault::None);
  prefs.SetInt(kBestKey, 10);
  EXPECT_TRUE(prefs.IsPersistent());
  engine::PlayerPrefs reader(folder / "prefs.sqlite");
  EXPECT_EQ(reader.GetInt(kCoinKey), 5);
  EXPECT_EQ(reader.GetInt(kBestKey), 10);
}

// Two games started at once on a fresh folder both create the store; neither may give up on it. Each child
// opens the store the moment the parent lets both go, writes its own key and says whether it was kept.
TEST(PlayerPrefsDisk, TwoFirstStartsAtOnceBothKeepTheirProgress) {
  constexpr int kPairs = 40;
  int inMemory = 0;
  int lost = 0;
  for (int pair = 0; pair < kPairs; ++pair) {
    TestFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
      children[n] = fork();
      ASSERT_GE(children[n], 0);
      if (children[n] == 0) {
        close(gate[1]);
        char go = 0;
        if (read(gate[0], &go, 1) != 1) _exit(3);
        engine::PlayerPrefs prefs(file);
        prefs.SetInt("child " + std::to_string(n), 1);
        _exit(prefs.IsPersistent() ? 0 : 1);
      }
    }
    close(gate[0]);
    EXPECT_EQ(write(gate[1], "gg", 2), 2);
    close(gate[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      inMemory += WEXITSTATUS(status) == 1;
    }
    engine::PlayerPrefs prefs(file);
    lost += !prefs.HasKey("child 0") + !prefs.HasKey("child 1");
  }
  EXPECT_EQ(inMemory, 0) << "starts that fell back to memory";
  EXPECT_EQ(lost, 0) << "writes missing from the file";
}

}  // namespace
