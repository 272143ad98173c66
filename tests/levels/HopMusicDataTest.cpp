/*
 * Covers what HopMusicData derives from a parsed beat map before any layout: tiles, switches,
 * switch groups and the lookups between time and tile index. Level and Parse turn short lists of
 * times into map text and run it through the real parser, so the tests depend on that parser too.
 * A start tile at 0 s comes before the onsets, which makes tile index n the nth onset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "levels/BeatMapText.h"
#include "levels/HopMusicData.h"

namespace Ryzo::Scripts::Levels {
namespace {

using test::BeatMapText;

std::shared_ptr<const OnsetRawData> Parse(const std::string& text) {
  auto data = OnsetRawData::FromText(text);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed parse is recorded
  // here and an empty OnsetRawData takes its place below, which avoids reading an empty optional.
  EXPECT_TRUE(data) << text;
  return std::make_shared<const OnsetRawData>(data ? *data : OnsetRawData{});
}

// Onsets at the given times (comma separated), 120 BPM, plus an optional switch list.
HopMusicData Level(const std::string& onsets, const std::string& switches = "1,0") {
  std::string tileValues;
  std::size_t start = 0;
  // After the last comma find returns npos, which min cuts to the length; start then becomes
  // length + 1 and ends the loop. For "0.5,1.0" the pieces end at 3 and 7, and start goes 0, 4, 8.
  // A trailing comma would add a row without a time.
  while (start <= onsets.size()) {
    const auto end = std::min(onsets.find(',', start), onsets.size());
    tileValues += (tileValues.empty() ? "" : ",") + onsets.substr(start, end - start) + ",0,0,0";
    start = end + 1;
  }
  BeatMapText map{
      .marks = {{"Tile", "timestamp,action,colorChange,dropBeat", tileValues}, {"Switch", "timestamp,type", switches}}};
  return HopMusicData(Parse(map.Text()));
}

TEST(HopMusicData, TilesGetAStartTileIndexesAndDurations) {
  const HopMusicData level = Level("0.5,1.0,1.5");
  const auto& tiles = level.DataTiles();
  ASSERT_EQ(tiles.size(), 4u);
  // A tile lasts until the next onset. The last one has none to wait for and gets 50 s instead.
  const float expectedDurations[] = {0.5f, 0.5f, 0.5f, 100 * 0.5f};
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i].tileIndex, static_cast<int>(i));
    EXPECT_FLOAT_EQ(tiles[i].duration, expectedDurations[i]) << i;
    EXPECT_EQ(tiles[i].xPosition, 0.0f);
  }
  EXPECT_EQ(tiles[0].timestamp, 0.0f);
  EXPECT_EQ(tiles[0].action, 0);
}

TEST(HopMusicData, ReadsEveryRecordAndItsColumns) {
  BeatMapText map = test::SmallLevel();
  map.marks.push_back({"High Light Range", "timestamp,length", "1,2,3.5,0.5"});
  const HopMusicData level(Parse(map.Text()));
  // The start tile shifts the onsets by one, so index 4 is the fourth onset. In the same way the
  // switch at 3 s, the sixth onset, lands on tile 6.
  const auto& tile = level.DataTiles()[4];  // onset 2.0, 1, 0, 0
  EXPECT_EQ(tile.timestamp, 2.0f);
  EXPECT_EQ(tile.action, 1);
  EXPECT_EQ(level.DataTiles()[3].colorChange, 1);
  EXPECT_EQ(level.DataTiles()[5].dropBeat, 1);
  ASSERT_EQ(level.DataSwitches().size(), 2u);
  EXPECT_EQ(level.DataSwitches()[1].type, 2);
  EXPECT_EQ(level.DataSwitches()[1].tileIndex, 6);
  ASSERT_EQ(level.DataDecors().size(), 2u);
  EXPECT_EQ(level.DataDecors()[1].side, 1);
  ASSERT_TRUE(level.DataHighLightRanges());
  ASSERT_EQ(level.DataHighLightRanges()->size(), 2u);
  EXPECT_EQ((*level.DataHighLightRanges())[1].timestamp, 3.5f);
  EXPECT_EQ((*level.DataHighLightRanges())[1].length, 0.5f);
  ASSERT_TRUE(level.DataSongRange());
  EXPECT_EQ(level.DataSongRange()->scaleVolume, 0.8f);
  EXPECT_EQ(level.DataSongRange()->endStopLength, 1.0f);
}

TEST(HopMusicData, AbsentMarksAndColumns) {
  // No highlights, no song range, no decorations; "type" column missing reads as 0.
  const HopMusicData level(Parse("120|0|10|s|a|Tile#timestamp#0.5,1&Switch#timestamp,kind#0.9,2"));
  EXPECT_FALSE(level.DataHighLightRanges());
  EXPECT_FALSE(level.DataSongRange());
  // Missing decorations read as an empty list, whereas missing highlights and a missing song range
  // test as false and must be checked before use.
  EXPECT_TRUE(level.DataDecors().empty());
  ASSERT_EQ(level.DataSwitches().size(), 1u);
  EXPECT_EQ(level.DataSwitches()[0].type, 0);
  EXPECT_EQ(level.DataTiles()[1].action, 0);
}

TEST(HopMusicData, LookupsBetweenTimeAndTileIndex) {
  const HopMusicData level = Level("0.5,1.0,1.5");
  // Between two tiles the index is interpolated: 0.9 s lies 0.4 s into the 0.5 s after tile 1,
  // which gives 1.8. The next index belongs to the first tile strictly later, so 1 s, exactly on
  // tile 2, gives 3. Times at or before 0 give 0 for both, and times from the last onset on give
  // 3.
  const struct {
    float time;
    float index;
    int next;
  } cases[] = {{0.75f, 1.5f, 2}, {0.25f, 0.5f, 1}, {-1, 0, 0},   {0, 0, 0},
               {2, 3, 3},        {1.5f, 3, 3},     {1.0f, 2, 3}, {0.9f, 1.8f, 2}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(level.GetIndexWithTimestamp(c.time), c.index) << c.time;
    EXPECT_EQ(level.GetNextIndexWithTimestamp(c.time), c.next) << c.time;
  }
}

TEST(HopMusicData, SwitchesRoundToTheNearestTileHalvesToEven) {
  // The interpolated index is what gets rounded. At 0.25 s it is 0.5 and goes down to 0, at 0.75 s
  // it is 1.5 and goes up to 2, and at 1.25 s it is 2.5 and goes down to 2, where rounding halves
  // up would give 3.
  const struct {
    const char* switches;
    int tileIndex;
  } cases[] = {{"0.25,0", 0}, {"0.3,0", 1}, {"0.75,0", 2}, {"1.25,0", 2}, {"1.2,0", 2}, {"9,0", 3}};
  for (const auto& c : cases)
    EXPECT_EQ(Level("0.5,1.0,1.5", c.switches).DataSwitches()[0].tileIndex, c.tileIndex) << c.switches;
}

TEST(HopMusicData, SiblingsNeedNeighbourTilesEqualTypesAndEvenBeats) {
  // Tile 3 lasts 0.5 s, tile 4 0.52 s, tile 5 0.45 s.
  HopMusicData level = Level("0.5,1.0,1.5,2.0,2.52,2.97,3.5");
  using Switch = HopMusicData::Switch;
  // The first row passes although the beats are not exact: 0.5 / 0.52 is 0.04 away from 1, and
  // tile 4 lasts 0.52 / 0.45 = 1.16 times as long as tile 5. The start tile is refused even with a
  // neighbour of the same type.
  const struct {
    const char* what;
    Switch s1, s2;
    bool sibling;
  } cases[] = {
      {"even beats", {.type = 0, .tileIndex = 4}, {.type = 0, .tileIndex = 5}, true},
      {"types differ", {.type = 0, .tileIndex = 4}, {.type = 1, .tileIndex = 5}, false},
      {"not neighbours", {.type = 0, .tileIndex = 3}, {.type = 0, .tileIndex = 5}, false},
      {"start tile", {.type = 0, .tileIndex = 0}, {.type = 0, .tileIndex = 1}, false},
      {"same tile", {.type = 2, .tileIndex = 4}, {.type = 2, .tileIndex = 4}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(level.IsSibling(c.s1, c.s2), c.sibling) << c.what;

  // Tile 4 lasting 0.6 s breaks the even beats (|1 - 0.5 / 0.6| = 0.167).
  HopMusicData longer = Level("0.5,1.0,1.5,2.0,2.6,3.05,3.5");
  EXPECT_FALSE(longer.IsSibling({.type = 0, .tileIndex = 4}, {.type = 0, .tileIndex = 5}));
  // Tile 4 much longer than tile 5 (0.5 / 0.35 = 1.43): not siblings either.
  HopMusicData shorter = Level("0.5,1.0,1.5,2.0,2.5,2.85,3.5");
  EXPECT_FALSE(shorter.IsSibling({.type = 0, .tileIndex = 4}, {.type = 0, .tileIndex = 5}));
}

TEST(HopMusicData, GroupsCoverTheSwitchListInOrder) {
  // Switches on tiles 2, 4, 5, 7, 8: only the second and third are neighbours of one type; the last
  // two are neighbours of different types.
  const HopMusicData level = Level("0.5,1.0,1.5,2.0,2.5,3.0,3.5,4.0,4.5", "1,0,2,0,2.5,0,3.5,0,4,1");
  const auto& groups = level.DataSwitchGroups();
  ASSERT_EQ(groups.size(), 4u);
  // Both ends are positions in the switch list, not tile indexes, and both are included. A lone
  // switch forms a group of its own, and each group starts right after the one before.
  const int expected[][2] = {{0, 0}, {1, 2}, {3, 3}, {4, 4}};
  for (std::size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i].fromIndex, expected[i][0]) << i;
    EXPECT_EQ(groups[i].toIndex, expected[i][1]) << i;
  }
}

TEST(HopMusicData, OnsetTimesAndFixedSeeks) {
  const auto raw = Parse(test::BeatMapText{.marks = {{"Tile", "timestamp", "0.5,1.0,1.5"}}}.Text());
  // Onset 0 stands for the start at 0 s, and from index 2 on the time stays at 1 s. The seek adds
  // the duration for onsets 0 to 2 and subtracts it outside them: onset 2 gives 1 + 0.25 = 1.25,
  // onset 3 gives 1 - 0.25 = 0.75.
  const struct {
    int onset;
    float time;
    float seek;  // with a duration of 0.25 s
  } cases[] = {{-1, 0, -0.25f}, {0, 0, 0.25f}, {1, 0.5f, 0.75f}, {2, 1.0f, 1.25f}, {3, 1.0f, 0.75f}, {7, 1.0f, 0.75f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(HopMusicData::OnsetIndexToTime(c.onset, *raw), c.time) << c.onset;
    EXPECT_FLOAT_EQ(HopMusicData::GetFixedSeek(0.25f, c.onset, *raw), c.seek) << c.onset;
  }
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
