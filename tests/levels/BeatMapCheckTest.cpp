/*
 * Pins down the exact messages, and their order, with which BeatMapCheck turns down a beat map.
 * The usual course is to take the valid map from SmallLevel, change it through MarkOf, Remove or
 * the row builders, turn it into text and compare the whole list of problems, so that an extra
 * message fails as surely as a missing one. Sizes are judged before rows are read, and switch
 * positions count only on sound tiles. Problems takes text or a parsed map, while Read also hands
 * back the map when the list is empty.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "levels/BeatMapCheck.h"
#include "levels/BeatMapText.h"

namespace Ryzo::Scripts::Levels {
namespace {

using test::BeatMapText;
using test::MarkText;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Gives the first mark of that name for editing in place. A missing name throws, so a misspelled
// case cannot quietly test an unchanged map. Use the reference before the next push_back or
// Remove, which can leave it dangling.
MarkText& MarkOf(BeatMapText& map, const std::string& name) {
  for (auto& mark : map.marks)
    if (mark.name == name) return mark;
  throw std::logic_error("no mark " + name);
}

// Unlike MarkOf this does nothing when the name is absent, so a misspelled name shows up only as a
// failed expectation.
void Remove(BeatMapText& map, const std::string& name) {
  std::erase_if(map.marks, [&](const MarkText& mark) { return mark.name == name; });
}

// Four decimals keep neighbouring rows apart as long as they differ by more than 0.0001 s; the
// tightest step used here is 0.001 s.
std::string Seconds(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f", value);
  return buffer;
}

// count rows of a four-column Tile mark, evenly spread up to the last at `seconds`.
std::string TileRows(std::size_t count, double seconds) {
  std::string values;
  // Counting from 1 keeps the first tile after 0 s, which the check demands: 280 rows over 4 s
  // start at 0.0143 s and end at 4 s.
  for (std::size_t i = 1; i <= count; ++i)
    values += (i > 1 ? "," : "") + Seconds(seconds * static_cast<double>(i) / static_cast<double>(count)) + ",0,0,0";
  return values;
}

// count rows of a two-column mark (Decor, Switch) with increasing times from `from` on.
std::string PairRows(std::size_t count, double from, double step) {
  std::string values;
  for (std::size_t i = 0; i < count; ++i)
    values += (i ? "," : "") + Seconds(from + step * static_cast<double>(i)) + "," + std::to_string(i % 2);
  return values;
}

// A comma repeated n times makes n + 1 empty values, so 3999999 commas fill 1000000 rows of four
// columns.
std::string Repeated(std::string_view piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Other tests start from this map, so their results mean little while this one fails.
TEST(BeatMapCheck, AGoodLevelHasNoProblems) {
  EXPECT_THAT(BeatMapCheck::Problems(test::SmallLevel().Text()), IsEmpty());
}

TEST(BeatMapCheck, NamesEveryProblemAndWhereItIs) {
  // Messages number tiles from 1 but switches from 0. A row needs a value for each column, so
  // 1,0,0 under the four Tile columns makes no row at all.
  const struct {
    const char* what;
    std::function<void(BeatMapText&)> breakIt;
    std::vector<std::string> problems;
  } cases[] = {
      {"no tempo", [](BeatMapText& m) { m.bpm = ""; }, {"tempo is not a positive number"}},
      {"negative tempo", [](BeatMapText& m) { m.bpm = "-120"; }, {"tempo is not a positive number"}},
      {"tempo with a comma", [](BeatMapText& m) { m.bpm = "120,5"; }, {"tempo is not a positive number"}},
      {"crawling tempo", [](BeatMapText& m) { m.bpm = "0.5"; }, {"tempo 0.5 is below 1 beat per minute"}},
      {"no tiles", [](BeatMapText& m) { Remove(m, "Tile"); }, {"Tile mark is missing"}},
      {"tiles without rows", [](BeatMapText& m) { MarkOf(m, "Tile").values = "1,0,0"; }, {"Tile mark has no rows"}},
      {"tile out of order",
       [](BeatMapText& m) { MarkOf(m, "Tile").values = "0.5,0,0,0,1,0,0,0,3.75,0,0,0,3.5,0,0,0,4,0,0,0"; },
       {"tile 4 at 3.5 s is not after tile 3 at 3.75 s"}},
      {"two tiles at one time",
       [](BeatMapText& m) { MarkOf(m, "Tile").values = "0.5,0,0,0,1,0,0,0,1,0,0,0,4,0,0,0"; },
       {"tile 3 at 1 s is not after tile 2 at 1 s"}},
      {"first tile at 0",
       [](BeatMapText& m) { MarkOf(m, "Tile").values = "0,0,0,0,1,0,0,0,2,0,0,0"; },
       {"the first tile is not after 0 s"}},
      {"tile a day late",
       [](BeatMapText& m) { MarkOf(m, "Tile").values = "0.5,0,0,0,1,0,0,0,90000,0,0,0"; },
       {"tile 3 at 90000 s is later than a day (86400 s)"}},
      {"no switches", [](BeatMapText& m) { Remove(m, "Switch"); }, {"Switch mark is missing or empty"}},
      {"switches without rows",
       [](BeatMapText& m) { MarkOf(m, "Switch").values = "1.5"; },
       {"Switch mark is missing or empty"}},
      // 0.2 s is 0.4 of the way to the first onset at 0.5 s: it rounds onto the start tile.
      {"switch on the start tile",
       [](BeatMapText& m) { MarkOf(m, "Switch").values = "0.2,0,1.5,0"; },
       {"switch 0 at 0.2 s falls on the start tile"}},
      {"switches out of order",
       [](BeatMapText& m) { MarkOf(m, "Switch").values = "2.5,0,2,0,3,1"; },
       {"switch 1 at 2 s is before switch 0 at 2.5 s"}},
      {"no song range", [](BeatMapText& m) { Remove(m, "Song Range"); }, {"Song Range mark is missing"}},
      {"song range without rows",
       [](BeatMapText& m) { MarkOf(m, "Song Range").values = "1,2"; },
       {"Song Range mark has no rows"}},
      {"no decorations", [](BeatMapText& m) { Remove(m, "Decor"); }, {"Decor mark is missing"}},
      {"mark names are exact", [](BeatMapText& m) { MarkOf(m, "Decor").name = "decor"; }, {"Decor mark is missing"}},
  };
  for (const auto& c : cases) {
    BeatMapText map = test::SmallLevel();
    c.breakIt(map);
    EXPECT_THAT(BeatMapCheck::Problems(map.Text()), ElementsAreArray(c.problems)) << c.what;
  }
}

TEST(BeatMapCheck, ReportsEveryProblemAtOnce) {
  BeatMapText map = test::SmallLevel();
  map.bpm = "0";
  MarkOf(map, "Tile").values = "0,0,0,0,2,0,0,0,1,0,0,0";
  Remove(map, "Song Range");
  Remove(map, "Decor");
  // Switch positions mean nothing on broken tiles, so they are not judged then.
  MarkOf(map, "Switch").values = "0.1,0";
  // The order is checked as well: tempo, tiles, song range, decorations.
  EXPECT_THAT(
      BeatMapCheck::Problems(map.Text()),
      ElementsAre("tempo is not a positive number", "the first tile is not after 0 s",
                  "tile 3 at 1 s is not after tile 2 at 2 s", "Song Range mark is missing", "Decor mark is missing"));
}

TEST(BeatMapCheck, RefusesMapsBeyondTheSizeALevelCanHoldByTheirSizeAlone) {
  // SmallLevel brings 8 tiles, 2 switches, 2 decorations and 1 song range. Replacing the tiles by
  // 1000000 rows leaves 5 others, hence 1000005, while five extra one-column marks of 8000 rows on
  // top of all 13 give 40013. A mark without a name is reported by its place, counted from 1.
  const struct {
    const char* what;
    std::function<void(BeatMapText&)> growIt;
    std::vector<std::string> problems;
  } cases[] = {
      // 4 MB of empty tile times: every row would be a problem of its own if the rows were read.
      {"a million tiles",
       [](BeatMapText& m) { MarkOf(m, "Tile").values = Repeated(",", 3999999); },
       {"the marks hold 1000005 rows, more than 40000 in all"}},
      {"rows spread over many marks",
       [](BeatMapText& m) {
         for (int i = 0; i < 5; ++i) m.marks.push_back({"Extra " + std::to_string(i), "x", Repeated(",", 7999)});
       },
       {"the marks hold 40013 rows, more than 40000 in all"}},
      {"a hundred thousand marks",
       [](BeatMapText& m) { m.marks.back().values += Repeated("&", 100000); },
       {"the beat map has 100004 marks, more than 64"}},
      {"a wide mark",
       [](BeatMapText& m) { MarkOf(m, "Decor").columns = "timestamp,side" + Repeated(",more", 31); },
       {"Decor mark has 33 columns, more than 32"}},
      {"an unnamed wide mark",
       [](BeatMapText& m) {
         m.marks.push_back({"", Repeated(",", 40), ""});
       },
       {"mark 5 has 41 columns, more than 32"}},
      // 200 rows for any song and 20 for each of its 4 seconds.
      {"tiles denser than anyone can play",
       [](BeatMapText& m) { MarkOf(m, "Tile").values = TileRows(281, 4); },
       {"Tile mark has 281 rows, more than the 280 a song of 4 s can hold"}},
      {"decorations denser than the song",
       [](BeatMapText& m) { MarkOf(m, "Decor").values = PairRows(281, 0.1, 0.001); },
       {"Decor mark has 281 rows, more than the 280 a song of 4 s can hold"}},
  };
  for (const auto& c : cases) {
    BeatMapText map = test::SmallLevel();
    c.growIt(map);
    const std::string text = map.Text();
    EXPECT_THAT(BeatMapCheck::Problems(text), ElementsAreArray(c.problems)) << c.what;
    // A run is handed the parsed map: the same size, the same refusal.
    if (text.size() < 200000) {
      // Only the map of a million tiles is too long a text for this second pass.
      EXPECT_THAT(BeatMapCheck::Problems(*OnsetRawData::FromText(text)), ElementsAreArray(c.problems)) << c.what;
    }
  }
}

TEST(BeatMapCheck, LongAndDenseSongsThatCanBePlayedPass) {
  // With 200 rows plus 20 per second, 4 s allow 280 rows, which the first case meets exactly. The
  // hour-long case holds 18000 tiles, 2250 switches, 4500 decorations and one song range, 24751
  // rows in all and so below the total limit of 40000.
  const struct {
    const char* what;
    std::size_t tiles;
    double seconds;
  } cases[] = {
      {"as dense as allowed", 280, 4},
      {"half an hour at five tiles a second", 9000, 1800},
      {"an hour at five tiles a second", 18000, 3600},
  };
  for (const auto& c : cases) {
    BeatMapText map = test::SmallLevel();
    MarkOf(map, "Tile").values = TileRows(c.tiles, c.seconds);
    // Switches begin a quarter into the song and follow one tile spacing apart, so none rounds
    // onto the start tile and their times never go back.
    MarkOf(map, "Switch").values = PairRows(c.tiles / 8, c.seconds / 4, c.seconds / static_cast<double>(c.tiles));
    MarkOf(map, "Decor").values = PairRows(c.tiles / 4, 1, c.seconds / static_cast<double>(c.tiles));
    EXPECT_THAT(BeatMapCheck::Problems(map.Text()), IsEmpty()) << c.what;
  }
}

TEST(BeatMapCheck, ListsTheFirstProblemsAndHowManyMore) {
  BeatMapText map = test::SmallLevel();
  // 100 tiles at one time: tiles 2 to 100 are each not after the one before.
  MarkOf(map, "Tile").values = Repeated("1,0,0,0,", 99) + "1,0,0,0";
  const auto problems = BeatMapCheck::Problems(map.Text());
  // The 99 faults do not fit into the 20 places, so the first 19 are listed and the last place
  // tells of the other 80. The size must hold before the list is indexed.
  ASSERT_EQ(problems.size(), BeatMapCheck::kMostProblems);
  EXPECT_EQ(problems.front(), "tile 2 at 1 s is not after tile 1 at 1 s");
  EXPECT_EQ(problems[18], "tile 20 at 1 s is not after tile 19 at 1 s");
  EXPECT_EQ(problems.back(), "and 80 more problems");
}

TEST(BeatMapCheck, ReadGivesTheParsedMapOnlyWithoutProblems) {
  // The old entry shows that Read empties the list itself instead of adding to it.
  std::vector<std::string> problems{"left over"};
  const auto read = BeatMapCheck::Read("\xEF\xBB\xBF" + test::SmallLevel().Text(), problems);
  ASSERT_TRUE(read) << ::testing::PrintToString(problems);
  EXPECT_THAT(problems, IsEmpty());
  EXPECT_EQ(read->Bpm(), 120.0f) << "a byte order mark is no part of the tempo";
  // The 32 values under four columns make 8 rows.
  EXPECT_EQ(read->GetMark("Tile")->GetValueVariableCount(), 8);

  BeatMapText slow = test::SmallLevel();
  slow.bpm = "0";
  EXPECT_FALSE(BeatMapCheck::Read(slow.Text(), problems));
  EXPECT_THAT(problems, ElementsAre("tempo is not a positive number"));
  EXPECT_FALSE(BeatMapCheck::Read("120|0", problems));
  EXPECT_THAT(problems, ElementsAre("fewer than six fields separated by |"));
}

// The marks come after the fifth bar, so with five fields there are none to look at and their
// absence is not reported as well.
TEST(BeatMapCheck, TextWithTooFewFieldsHasOnlyThatProblem) {
  EXPECT_THAT(BeatMapCheck::Problems("120|0|10|Song|Author"), ElementsAre("fewer than six fields separated by |"));
}

TEST(BeatMapCheck, MissingColumnsAreNotProblemsByThemselves) {
  BeatMapText map = test::SmallLevel();
  // The names change but not the number of columns, so the values still split into the same rows.
  MarkOf(map, "Decor").columns = "timestamp,where";
  MarkOf(map, "Tile").columns = "timestamp,a,b,c";
  EXPECT_THAT(BeatMapCheck::Problems(map.Text()), IsEmpty());
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
