// The `pulsehop level` command, run as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProcessRun.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;

using testing_process::Describe;
using testing_process::Outcome;

Outcome RunLevel(const std::vector<std::string>& arguments) { return testing_process::RunCommand("level", arguments); }

// Read in binary so the bytes reach the caller as they are stored. A file that cannot be opened
// gives an empty string, not a failure here.
std::string FixtureText(const std::string& name) {
  std::ifstream file(fs::path(PH_FIXTURES) / "levels" / name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The newline that ends the text adds no empty last element: "a\nb\n" gives two lines, so the size
// can be compared with the number of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The iterator does not descend into subfolders, so the maps under levels/broken stay out of the
// list.
std::vector<fs::path> GoodFixtures() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(PH_FIXTURES) / "levels"))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the maps run in the same order each time.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(LevelCommand, PrintsAWholeLevelForEveryFixture) {
  const auto fixtures = GoodFixtures();
  ASSERT_FALSE(fixtures.empty());
  for (const auto& file : fixtures) {
    for (const char* seek : {"0", "2.5"}) {
      const Outcome run = RunLevel({file.string(), "--seed", "5", "--seek", seek});
      ASSERT_EQ(run.status, 0) << file << ": " << run.err;
      // With exceptions off, bad JSON gives a discarded value that is not an object, so the next
      // check fails with the raw output in its message.
      const auto level = nlohmann::json::parse(run.out, nullptr, false);
      ASSERT_TRUE(level.is_object()) << file << ": " << run.out;
      for (const char* key : {"bpm", "beatDuration", "audioStartTime", "runDuration", "songName", "authorName", "tiles",
                              "switches", "switchGroups", "decors", "highlights", "songRange"})
        EXPECT_TRUE(level.contains(key)) << file << " lacks " << key;
      const auto& tiles = level["tiles"];
      ASSERT_GE(tiles.size(), 2u) << file;
      EXPECT_EQ(tiles[0]["timestamp"], 0.0) << file;
      // The free time ends one second after the seek: at 1 s for seek 0 and at 3.5 s for seek 2.5.
      // Tiles up to and including that time are left out of the range check below.
      const double freeTime = std::stod(seek) + 1;
      for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]["index"], i) << file;
        const double x = tiles[i]["x"].get<double>();
        if (tiles[i]["timestamp"].get<double>() > freeTime) {
          EXPECT_LE(std::abs(x), 1.0) << file << " tile " << i;
        }
      }
      // Tile 0 is the start tile at 0 s, and no switch may sit on it.
      for (const auto& s : level["switches"]) EXPECT_GE(s["tileIndex"].template get<int>(), 1) << file;
      EXPECT_TRUE(level["highlights"].is_null() || level["highlights"].is_array()) << file;
      EXPECT_TRUE(level["songRange"].is_object()) << file;
    }
  }
}

// The comma in the searched text ends the number, so a float widened to 0.4000000059604645 would
// not match.
TEST(LevelCommand, ReadsFieldsAndPrintsShortFloats) {
  const Outcome run = RunLevel({(fs::path(PH_FIXTURES) / "levels" / "highlights.txt").string(), "--seed", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  // 0.4 prints as written, not as the double nearest the float 0.4.
  EXPECT_NE(run.out.find("\"beatDuration\":0.4,"), std::string::npos) << run.out.substr(0, 200);
  const auto level = nlohmann::json::parse(run.out);
  EXPECT_EQ(level["songName"], "Glass Steps");
  EXPECT_EQ(level["authorName"], "Pulse&Hop");
  EXPECT_EQ(level["audioStartTime"], 2.5);
  EXPECT_EQ(level["tiles"].size(), 25u);
  ASSERT_EQ(level["highlights"].size(), 2u);
  EXPECT_EQ(level["highlights"][1]["length"], 2.0);
  // This equality also depends on short printing: the float nearest 9.2, widened to double, is
  // about 9.19999981 and would differ from the literal.
  EXPECT_EQ(level["songRange"]["length"], 9.2);
  EXPECT_EQ(level["decors"][3]["side"], 1);
}

// Each run is a new process, so equal bytes mean the output depends on nothing that changes
// between processes. The third run guards against a seed that is read but has no effect.
TEST(LevelCommand, TheSameSeedPrintsTheSameBytes) {
  const std::string file = (fs::path(PH_FIXTURES) / "levels" / "highlights.txt").string();
  const Outcome first = RunLevel({file, "--seed", "99"});
  const Outcome again = RunLevel({file, "--seed", "99"});
  const Outcome other = RunLevel({file, "--seed", "100"});
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
}

// Status 1 stands for a map that cannot be used, 2 for a wrong command line. The first two rows
// run the same file and look for different messages, so one run must report both problems. The
// --seek and --seed rows name that same broken map yet expect 2: bad arguments win over a bad
// file.
TEST(LevelCommand, RefusesBadBeatMapsAndBadUse) {
  const std::string broken = (fs::path(PH_FIXTURES) / "levels" / "broken" / "tempo-and-order.txt").string();
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{broken}, 1, broken + ": tempo is not a positive number\n"},
      {{broken}, 1, broken + ": tile 2 at 0.4 s is not after tile 1 at 0.5 s\n"},
      {{"/no/such/file.txt"}, 1, "cannot read /no/such/file.txt"},
      {{}, 2, "needs exactly one beat-map FILE"},
      {{broken, "--seek", "soon"}, 2, "--seek is not a number"},
      {{broken, "--seek", "inf"}, 2, "--seek is not a finite number"},
      {{broken, "--seed"}, 2, "--seed needs a value"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunLevel(c.arguments);
    EXPECT_EQ(run.status, c.status) << Describe(c.arguments);
    // A refused call must leave standard output empty, so a reader of the JSON never gets part of
    // a level.
    EXPECT_EQ(run.out, "") << Describe(c.arguments);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << Describe(c.arguments) << ": " << run.err;
  }
}

TEST(LevelCommand, ABeatMapWithAByteOrderMarkReadsAsWithout) {
  testing_storage::TestFolder folder;
  const std::string text = FixtureText("highlights.txt");
  const fs::path marked = folder.Write("marked.txt", "\xEF\xBB\xBF" + text);
  const fs::path plain = folder.Write("plain.txt", text);
  const Outcome withMark = RunLevel({marked.string(), "--seed", "3"});
  // Without this check two failed runs, both with empty output, would compare equal.
  ASSERT_EQ(withMark.status, 0) << withMark.err;
  EXPECT_EQ(withMark.out, RunLevel({plain.string(), "--seed", "3"}).out);
}

// Ten million commas make 10,000,001 values, which at four columns is 2,500,000 full rows, refused
// with a single line. In the second map, tile 1 at 1 s is fine after the start tile, but tiles 2
// to 100 each repeat its time: 99 problems, printed as 19 lines plus one that counts the other 80.
TEST(LevelCommand, OversizedOrBrokenMapsPrintAFewLines) {
  testing_storage::TestFolder folder;
  const std::string header = "120|0|10|a|b|Tile#timestamp,action,colorChange,dropBeat#";
  std::string sameTime;
  for (int i = 0; i < 100; ++i) sameTime += (i ? "," : "") + std::string("1,0,0,0");
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> first;  // the first lines, without the file's name
    std::size_t lines;
    // Empty means the last line is not compared.
    std::string last;
  } cases[] = {
      {"a 10 MB line of commas",
       header + std::string(10'000'000, ','),
       {"the marks hold 2500000 rows, more than 40000 in all"},
       1,
       ""},
      {"every tile at one time",
       header + sameTime + "&Switch#timestamp,type#2,0&Decor#timestamp,side#&Song Range#t#0",
       {"tile 2 at 1 s is not after tile 1 at 1 s"},
       20,
       "and 80 more problems"},
  };
  for (const auto& c : cases) {
    const fs::path file = folder.Write("map.txt", c.text);
    const Outcome run = RunLevel({file.string()});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    const auto lines = Lines(run.err);
    // Must stop the test on a mismatch, since the checks below index into the lines and take the
    // last one.
    ASSERT_EQ(lines.size(), c.lines) << c.what << ": " << run.err.substr(0, 2000);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(lines[i], file.string() + ": " + c.first[i]) << c.what;
    if (!c.last.empty()) {
      EXPECT_EQ(lines.back(), file.string() + ": " + c.last) << c.what;
    }
  }
}

TEST(LevelCommand, AFolderIsNamedAsOne) {
  testing_storage::TestFolder folder;
  const Outcome run = RunLevel({folder.Path().string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pulsehop level: " + folder.Path().string() + " is a folder, not a beat-map file\n");
}

}  // namespace
