#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

MarkText& MarkOf(BeatMapText& map, const std::string& name) {
  for (auto& mark : map.marks)
    if (mark.name == name) return mark;
  throw std::logic_error("no mark " + name);
}

void Remove(BeatMapText& map, const std::string& name) {
  std::erase_if(map.marks, [&](const MarkText& mark) { return mark.name == name; });
}

TEST(BeatMapCheck, AGoodLevelHasNoProblems) {
  EXPECT_THAT(BeatMapCheck::Problems(test::SmallLevel().Text()), IsEmpty());
}

TEST(BeatMapCheck, NamesEveryProblemAndWhereItIs) {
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
  EXPECT_THAT(
      BeatMapCheck::Problems(map.Text()),
      ElementsAre("tempo is not a positive number", "the first tile is not after 0 s",
                  "tile 3 at 1 s is not after tile 2 at 2 s", "Song Range mark is missing", "Decor mark is missing"));
}

TEST(BeatMapCheck, TextWithTooFewFieldsHasOnlyThatProblem) {
  EXPECT_THAT(BeatMapCheck::Problems("120|0|10|Song|Author"), ElementsAre("fewer than six fields separated by |"));
}

TEST(BeatMapCheck, MissingColumnsAreNotProblemsByThemselves) {
  BeatMapText map = test::SmallLevel();
  MarkOf(map, "Decor").columns = "timestamp,where";
  MarkOf(map, "Tile").columns = "timestamp,a,b,c";
  EXPECT_THAT(BeatMapCheck::Problems(map.Text()), IsEmpty());
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
