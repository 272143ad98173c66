/*
 * Checks that stored values keep their type and reach other stores on the same file, that they
 * survive a killed process, and that a damaged or impossible file still leaves a usable store.
 * Most tests open a second store on the same path, during or after the first, so that what is read
 * back has gone through the file. The kill tests fork a child that writes and dies by SIGKILL,
 * which runs no destructors. The transaction tests then check that nested scopes commit or vanish
 * as a unit, including when a scope cannot begin.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"

namespace {

using testing_storage::LogCapture;
using testing_storage::ReadFile;
using testing_storage::TestFolder;

TEST(PlayerPrefs, ValuesWrittenByOneStoreAreReadByAnother) {
  TestFolder folder;
  engine::PlayerPrefs writer(folder / "prefs.sqlite");
  engine::PlayerPrefs reader(folder / "prefs.sqlite");
  ASSERT_TRUE(writer.IsPersistent());

  // Keys are outside input: quotes and SQL in them must be plain text.
  const char* hostile = "SongInfo bestscore x'); DROP TABLE prefs; --";
  // The smallest int, written as a subtraction because 2147483648 does not fit an int and so
  // cannot simply be negated.
  writer.SetInt("GamePref coinplayer", -2147483647 - 1);
  writer.SetFloat("Audio volume", 0.1f);
  writer.SetString("GamePref playingsongid", "Neon Tide - Kaiyo Lane");
  writer.SetString("unicode", "ça \xE2\x99\xAA \"quoted\"");
  writer.SetString("empty", "");
  writer.SetInt(hostile, 7);

  EXPECT_EQ(reader.GetInt("GamePref coinplayer"), -2147483647 - 1);
  EXPECT_EQ(reader.GetFloat("Audio volume"), 0.1f);  // exact: a float survives the double column
  EXPECT_EQ(reader.GetString("GamePref playingsongid"), "Neon Tide - Kaiyo Lane");
  EXPECT_EQ(reader.GetString("unicode"), "ça \xE2\x99\xAA \"quoted\"");
  EXPECT_TRUE(reader.HasKey("empty"));
  // A stored empty string counts as present, so the fallback must not be used.
  EXPECT_EQ(reader.GetString("empty", "fallback"), "");
  EXPECT_EQ(reader.GetInt(hostile), 7);
  EXPECT_EQ(reader.GetInt("GamePref coinplayer"), -2147483647 - 1) << "the table must still be there";

  writer.SetInt("GamePref coinplayer", 5);  // overwrite, not a second row
  EXPECT_EQ(reader.GetInt("GamePref coinplayer"), 5);
  writer.DeleteKey("GamePref coinplayer");
  EXPECT_FALSE(reader.HasKey("GamePref coinplayer"));
  writer.DeleteAll();
  EXPECT_FALSE(reader.HasKey("Audio volume"));
  EXPECT_FALSE(reader.HasKey(hostile));
}

TEST(PlayerPrefs, MissingOrOtherTypedKeysReadAsTheDefault) {
  engine::PlayerPrefs prefs;
  prefs.SetInt("int", 3);
  prefs.SetFloat("float", 2.0f);
  prefs.SetString("string", "12");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      {"missing", 0, 0.0f, ""},
      {"int", 3, 0.0f, ""},
      {"float", 0, 2.0f, ""},  // a float 2.0 is not the int 2
      {"string", 0, 0.0f, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs.GetInt(c.key), c.asInt);
    EXPECT_EQ(prefs.GetFloat(c.key), c.asFloat);
    EXPECT_EQ(prefs.GetString(c.key), c.asString);
  }
  EXPECT_EQ(prefs.GetInt("missing", 9), 9);
  EXPECT_EQ(prefs.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString("missing", "none"), "none");
  // The -1 separates three outcomes: 12 would mean the text was parsed as a number, 0 that the
  // given default was ignored.
  EXPECT_EQ(prefs.GetInt("string", -1), -1);
}

// A child process sets a counter over and over and reports each set; it is killed without warning at some
// point. Every set it reported must be on disk.
TEST(PlayerPrefs, EverySetSurvivesTheProcessBeingKilled) {
  TestFolder folder;
  std::filesystem::path file = folder / "prefs.sqlite";
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The store is opened only after the fork, in each process for itself, since an SQLite
  // connection must not be carried across a fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With its own read end closed, the child's write fails once the parent is gone instead of
    // blocking on a full pipe.
    close(pipeEnds[0]);
    engine::PlayerPrefs prefs(file);
    // Far more rounds than the parent reads. All reports would take 400000 bytes, more than the
    // usual 65536 a Linux pipe holds, so the child blocks before it can finish and is still there
    // to be killed.
    for (int i = 1; i <= 100000; ++i) {
      prefs.SetInt("counter", i);
      prefs.SetString("last", std::to_string(i));
      // Reported only after both sets have returned, so each number read by the parent stands for
      // two writes that must be found later.
      if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  // Without this the parent would keep the pipe open itself, and its read would hang instead of
  // ending if the child died early.
  close(pipeEnds[1]);
  int reported = 0;
  // Reports arrive in order from 1, so after 200 reads reported is 200.
  for (int n = 0; n < 200; ++n)
    ASSERT_EQ(read(pipeEnds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipeEnds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::PlayerPrefs prefs(file);
  EXPECT_TRUE(prefs.IsPersistent());
  // The child runs on after the last report that was read, so the values may be higher than 200.
  // It may also die between its two sets, leaving counter one ahead of last.
  EXPECT_GE(prefs.GetInt("counter"), reported);
  EXPECT_GE(std::stoi(prefs.GetString("last", "0")), reported);
}

// A store of many keys with the first page of its table overwritten: SQLite opens the file, and only the
// integrity check finds the damage.
std::string DamagedStoreBytes() {
  TestFolder scratch;
  const auto file = scratch / "prefs.sqlite";
  {
    engine::PlayerPrefs prefs(file);
    // One scope around the loop turns 400 commits into one.
    engine::PlayerPrefs::Transaction many(prefs);
    for (int i = 0; i < 400; ++i) prefs.SetString("key " + std::to_string(i), std::string(40, 'v'));
    many.Commit();
  }
  // Read only after the store above has closed, so no open connection is still working on the
  // file.
  std::string bytes = ReadFile(file);
  // Bytes 4096 to 4495 are overwritten, or fewer if the file ends sooner. The first 4096 stay
  // intact, which keeps the SQLite header readable.
  for (size_t i = 4096; i < 4096 + 400 && i < bytes.size(); ++i) bytes[i] = '\x07';
  return bytes;
}

TEST(PlayerPrefs, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
  // The second content is 16 header bytes plus 4080 of filler, 4096 in all. Its length of 16 is
  // given explicitly to keep the zero byte that ends the header text, where a plain C string would
  // stop.
  struct Case {
    const char* name;
    std::string content;
    const char* error;  // what the log line names as wrong
  } cases[] = {
      {"garbage", std::string(4096, '\x5a'), "not a database"},
      {"header then garbage", std::string("SQLite format 3\0", 16) + std::string(4080, '\x01'), "not a database"},
      {"a damaged page", DamagedStoreBytes(), "integrity check"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    folder.Write("prefs.sqlite", c.content);
    LogCapture log;
    {
      engine::PlayerPrefs prefs(folder / "prefs.sqlite");
      EXPECT_TRUE(prefs.IsPersistent());
      ASSERT_FALSE(prefs.MovedAsideTo().empty());
      EXPECT_EQ(ReadFile(prefs.MovedAsideTo()), c.content) << "the old bytes are kept as they were";
      EXPECT_TRUE(prefs.MovedAsideTo().filename().string().starts_with("prefs.sqlite.corrupt-"));
      EXPECT_EQ(prefs.GetInt("GamePref coinplayer"), 0);
      prefs.SetInt("GamePref coinplayer", 40);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string line = log.Errors()[0];
    EXPECT_NE(line.find("prefs.sqlite"), std::string::npos) << line;
    EXPECT_NE(line.find("corrupt-"), std::string::npos) << line;
    EXPECT_NE(line.find(c.error), std::string::npos) << line;
    // "not an error" is SQLite's text for SQLITE_OK. A failed integrity check comes with no error
    // code, so the line must give its own reason rather than quote that text.
    EXPECT_EQ(line.find("not an error"), std::string::npos) << line;

    engine::PlayerPrefs reopened(folder / "prefs.sqlite");
    EXPECT_TRUE(reopened.MovedAsideTo().empty()) << "the fresh store is sound";
    EXPECT_EQ(reopened.GetInt("GamePref coinplayer"), 40);
  }
}

TEST(PlayerPrefs, StoreThatCannotBeCreatedFallsBackToMemory) {
  TestFolder folder;
  // A plain file stands where a folder is needed, so creating the store fails whatever rights the
  // test runs with.
  folder.Write("not-a-folder", "x");
  LogCapture log;
  engine::PlayerPrefs prefs(folder / "not-a-folder" / "prefs.sqlite");
  EXPECT_FALSE(prefs.IsPersistent());
  prefs.SetInt("GamePref coinplayer", 3);
  EXPECT_EQ(prefs.GetInt("GamePref coinplayer"), 3);
  // Still one after the write above: the failed open is logged, the write kept in memory is not.
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace

namespace {

// Outcome of a scope over a store: which of its two writes are read back afterwards.
struct ScopeCase {
  const char* what;
  bool commit;
  bool innerCommit;
  int expectedOuter;  // "outer" after the scope; 0 for none
  int expectedInner;  // "inner"
};

TEST(PlayerPrefsTransaction, WritesOfAScopeLandTogetherOrNotAtAll) {
  const ScopeCase cases[] = {
      {"both committed", true, true, 1, 2},
      {"outer left without commit undoes the inner too", false, true, 0, 0},
      {"inner left without commit undoes only its own", true, false, 1, 0},
  };
  for (const ScopeCase& c : cases) {
    TestFolder folder;
    engine::PlayerPrefs prefs(folder / "prefs.sqlite");
    // A separate store on the same file, which sees only what has been committed.
    engine::PlayerPrefs other(folder / "prefs.sqlite");
    {
      engine::PlayerPrefs::Transaction outer(prefs);
      prefs.SetInt("outer", 1);
      {
        engine::PlayerPrefs::Transaction inner(prefs);
        prefs.SetInt("inner", 2);
        EXPECT_EQ(prefs.GetInt("inner"), 2) << c.what << ": a scope reads its own writes";
        if (c.innerCommit) {
          EXPECT_TRUE(inner.Commit()) << c.what;
        }
      }
      // Holds even when the inner scope has committed: that commit only hands its writes to the
      // outer scope, so in the second case leaving the outer one takes both back and 0 and 0 are
      // read.
      EXPECT_FALSE(other.HasKey("outer")) << c.what << ": nothing is seen outside before the commit";
      if (c.commit) {
        EXPECT_TRUE(outer.Commit()) << c.what;
      }
    }
    EXPECT_EQ(other.GetInt("outer"), c.expectedOuter) << c.what;
    EXPECT_EQ(other.GetInt("inner"), c.expectedInner) << c.what;
    prefs.SetInt("after", 3);  // back to one commit a write
    EXPECT_EQ(other.GetInt("after"), 3) << c.what;
  }
}

TEST(PlayerPrefsTransaction, AProcessKilledInsideAScopeLeavesNoneOfItsWrites) {
  TestFolder folder;
  const auto file = folder / "prefs.sqlite";
  { engine::PlayerPrefs(file).SetInt("coins", 100); }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::PlayerPrefs prefs(file);
    engine::PlayerPrefs::Transaction payout(prefs);
    prefs.SetInt("coins", 150);
    // Does not return, and no destructor runs to undo the scope. The 150 must therefore be
    // discarded when the file is next opened, leaving 100.
    raise(SIGKILL);  // between the payout and its flag
    prefs.SetInt("collected", 1);
    payout.Commit();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  engine::PlayerPrefs prefs(file);
  EXPECT_TRUE(prefs.IsPersistent());
  EXPECT_EQ(prefs.GetInt("coins"), 100);
  EXPECT_FALSE(prefs.HasKey("collected"));
}

TEST(PlayerPrefsTransaction, AScopeThatCannotBeginRefusesItsWritesInsteadOfMakingThemOneByOne) {
  TestFolder folder;
  engine::PlayerPrefs holder(folder / "prefs.sqlite");
  engine::PlayerPrefs prefs(folder / "prefs.sqlite");
  LogCapture capture;
  engine::PlayerPrefs::Transaction held(holder);  // another writer holds the file past the busy wait
  holder.SetInt("held", 1);
  {
    // Cannot begin while held has the file. The write below must then be dropped, since making it
    // alone would break the promise that a scope lands as a whole.
    engine::PlayerPrefs::Transaction payout(prefs);
    prefs.SetInt("coins", 50);
    EXPECT_FALSE(payout.Commit());
  }
  EXPECT_FALSE(capture.Errors().empty());
  EXPECT_TRUE(held.Commit());
  // Checked after held has let go of the file, so it also shows that the refused write was not
  // made late.
  EXPECT_FALSE(prefs.HasKey("coins"));
  prefs.SetInt("coins", 60);  // the scope is over: writes go through again
  EXPECT_EQ(holder.GetInt("coins"), 60);
}

}  // namespace
