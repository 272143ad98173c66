/*
 * Checks where the data folder is placed and when it is created, then how files are replaced, read
 * and deleted. The tests that touch the disk work in a TestFolder of their own and compare both
 * the content and the folder listing, so a stray temporary file shows up as a failure. The path
 * given to Paths is set through a static call and outlives the statement that set it, which is why
 * the folder test sets it before each use.
 */
#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_storage::ReadFile;
using testing_storage::TestFolder;

TEST(Paths, DefaultDataFolderFollowsXdg) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  } cases[] = {
      {"xdg set", "/data/xdg", "/home/ada", "/data/xdg/pulsehop"},
      {"xdg relative is ignored", "rel/xdg", "/home/ada", "/home/ada/.local/share/pulsehop"},
      {"xdg unset", std::nullopt, "/home/ada", "/home/ada/.local/share/pulsehop"},
  };
  for (const auto& c : cases) {
    // Stands in for the process environment, so the result does not depend on the machine running
    // the test.
    auto env = [&](const char* name) -> std::optional<std::string> {
      return std::string(name) == "XDG_DATA_HOME" ? c.xdg : std::string(name) == "HOME" ? c.home : std::nullopt;
    };
    EXPECT_EQ(engine::Paths::DefaultPersistentDataPath(env), c.expected) << c.name;
  }
}

TEST(Paths, DataFoldersAreCreatedOnFirstUse) {
  TestFolder folder;
  engine::Paths::SetPersistentDataPath(folder / "data" / "pulsehop");
  // Setting the path creates nothing. This must be checked before PersistentDataPath is called,
  // because that call makes both levels.
  EXPECT_FALSE(engine::Files::DirectoryExists(folder / "data"));
  EXPECT_EQ(engine::Paths::PersistentDataPath(), folder / "data" / "pulsehop");
  EXPECT_TRUE(engine::Files::DirectoryExists(folder / "data" / "pulsehop"));
  fs::path music = engine::Paths::DataFolder("Music Game");
  EXPECT_EQ(music, folder / "data" / "pulsehop" / "Music Game");
  EXPECT_TRUE(engine::Files::DirectoryExists(music));
  EXPECT_EQ(engine::Paths::DataFolder("Music Game"), music);
  engine::Paths::SetPersistentDataPath(folder / "elsewhere");  // the folder is made again for a new path
  EXPECT_TRUE(engine::Files::DirectoryExists(engine::Paths::PersistentDataPath()));
}

TEST(Files, WriteReplaceSwapsTheWholeFileAndLeavesNoTemporary) {
  TestFolder folder;
  // The old text is longer on purpose: writing "new" over it in place without cutting the file
  // would leave "new content that is longer".
  fs::path file = folder.Write("Music Game/song", "old content that is longer");
  ASSERT_TRUE(engine::Files::WriteReplace(file, std::string_view("new")));
  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(engine::Files::ReadText(file), "new");
  EXPECT_EQ(folder.List("Music Game"), std::vector<std::string>{"song"});

  engine::FileResult failed = engine::Files::WriteReplace(folder / "no such folder" / "song", std::string_view("x"));
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.error.find("no such folder"), std::string::npos) << failed.error;
}

TEST(Files, UncommittedReplacementLeavesThePreviousFileUntouched) {
  TestFolder folder;
  fs::path file = folder.Write("song", "previous");
  {
    engine::ReplacingFile replacement(file);
    ASSERT_TRUE(replacement.IsOpen());
    const std::uint8_t half[] = {'h', 'a', 'l', 'f'};
    ASSERT_TRUE(replacement.Write(half));
    EXPECT_EQ(folder.List().size(), 2u) << "the temporary sits beside the target";
  }
  // The scope ended without a commit, so the temporary must be gone and the half-written bytes
  // with it.
  EXPECT_EQ(ReadFile(file), "previous");
  EXPECT_EQ(folder.List(), std::vector<std::string>{"song"});
}

TEST(Files, TestsAndDeletes) {
  TestFolder folder;
  fs::path file = folder.Write("a/file", "x");
  EXPECT_TRUE(engine::Files::Exists(file));
  EXPECT_FALSE(engine::Files::Exists(folder / "a")) << "a folder is not a file";
  EXPECT_TRUE(engine::Files::DirectoryExists(folder / "a"));
  EXPECT_FALSE(engine::Files::ReadAll(folder / "a").has_value());
  EXPECT_TRUE(engine::Files::Delete(file));
  EXPECT_FALSE(engine::Files::Exists(file));
  EXPECT_TRUE(engine::Files::Delete(file)) << "deleting a missing file is no error";
  // A missing file gives no value, while the empty file below gives a value of zero bytes, so a
  // caller can tell the two apart.
  EXPECT_FALSE(engine::Files::ReadAll(file).has_value());
  EXPECT_EQ(engine::Files::ReadAll(folder.Write("empty", "")), engine::Bytes{});
}

}  // namespace
