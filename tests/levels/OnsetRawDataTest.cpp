#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "levels/OnsetRawData.h"

namespace Ryzo::Scripts::Levels {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(OnsetRawData, ReadsTheHeaderFields) {
  const auto data = OnsetRawData::FromText("128|1.25|93.5|Night+Drive|DJ%20Ryzo|Tile#timestamp#1");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Bpm(), 128.0f);
  EXPECT_EQ(data->AudioStartTime(), 1.25f);
  EXPECT_EQ(data->RunDuration(), 93.5f);
  EXPECT_EQ(data->SongName(), "Night Drive");
  EXPECT_EQ(data->AuthorName(), "DJ Ryzo");
  EXPECT_FLOAT_EQ(data->BeatDuration(), 60.0f / 128.0f);
  ASSERT_EQ(data->Marks().size(), 1u);
}

TEST(OnsetRawData, SkipsAByteOrderMarkAtTheStartOnly) {
  // Editors on some systems write one before the tempo; anywhere else it is the author's text.
  const std::string bom = "\xEF\xBB\xBF";
  const auto data = OnsetRawData::FromText(bom + "128|0|10|" + bom + "Song|a|Tile#timestamp#1");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Bpm(), 128.0f);
  EXPECT_EQ(data->SongName(), bom + "Song");
  EXPECT_FALSE(OnsetRawData::FromText(bom + "1|2|3|4|5")) << "the mark is no field";
}

TEST(OnsetRawData, SplitsAtBarsAndIgnoresPiecesAfterTheSixth) {
  const struct {
    const char* text;
    bool parses;
    std::size_t marks;
  } cases[] = {
      {"1|2|3|4|5", false, 0},  // five pieces
      {"", false, 0},
      {"|||||", true, 1},  // six empty pieces: one empty mark
      {"1|2|3|4|5|A#x#1&B#y#2|junk|more", true, 2},
      {"1|2|3|4|5|A#x#1&&B#y#2", true, 3},  // an empty piece between "&" is an empty mark
  };
  for (const auto& c : cases) {
    const auto data = OnsetRawData::FromText(c.text);
    EXPECT_EQ(data.has_value(), c.parses) << c.text;
    if (data) {
      EXPECT_EQ(data->Marks().size(), c.marks) << c.text;
    }
  }
}

TEST(OnsetRawData, HeaderNumbersThatDoNotParseReadAsZero) {
  const auto data = OnsetRawData::FromText("fast|soon|long|a|b|");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Bpm(), 0.0f);
  EXPECT_EQ(data->AudioStartTime(), 0.0f);
  EXPECT_TRUE(std::isinf(data->BeatDuration()));
}

TEST(OnsetRawData, MarkCutsRowsByColumnCount) {
  const struct {
    const char* text;
    const char* name;
    std::vector<std::string> columns;
    Rows rows;
  } cases[] = {
      {"T#a,b,c#1,2,3,4,5,6,7", "T", {"a", "b", "c"}, {{"1", "2", "3"}, {"4", "5", "6"}}},  // seventh dropped
      {"T#a#", "T", {"a"}, {{""}}},           // one column, empty values: one empty row
      {"T#a,b#", "T", {"a", "b"}, {}},        // two columns, empty values: no row
      {"T##x,y", "T", {""}, {{"x"}, {"y"}}},  // empty column piece: one column with the empty name
      {"T#a#1#ignored#too", "T", {"a"}, {{"1"}}},
      {"My+Mark#col%2C1#v%26,", "My Mark", {"col,1"}, {{"v&"}, {""}}},
      {"T#a", "", {}, {}},  // fewer than three pieces: an empty mark
      {"", "", {}, {}},
  };
  for (const auto& c : cases) {
    const OnsetRawData::Mark mark(c.text);
    EXPECT_EQ(mark.name, c.name) << c.text;
    EXPECT_EQ(mark.nameVariables, c.columns) << c.text;
    Rows rows(static_cast<std::size_t>(mark.GetValueVariableCount()));
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t k = 0; k < mark.nameVariables.size(); ++k)
        rows[r].emplace_back(mark.GetValue(static_cast<int>(k), static_cast<int>(r)));
    EXPECT_EQ(rows, c.rows) << c.text;
    EXPECT_EQ(mark.GetValueVariableCount(), static_cast<int>(c.rows.size())) << c.text;
  }
}

TEST(OnsetRawData, LookupsAreExactAndTakeTheFirstMatch) {
  const auto data = OnsetRawData::FromText("1|0|0|s|a|Tile#t,t,u#1,2,3&Tile#t#9&Empty#x");
  ASSERT_TRUE(data);
  const auto* tile = data->GetMark("Tile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile, &data->Marks()[0]);
  EXPECT_EQ(data->GetMark("tile"), nullptr);
  EXPECT_EQ(data->GetMark(""), nullptr);  // "Empty#x" is an empty mark: it has no name at all
  EXPECT_EQ(tile->GetVariableIndex("t"), 0);
  EXPECT_EQ(tile->GetVariableIndex("u"), 2);
  EXPECT_EQ(tile->GetVariableIndex("T"), -1);
  EXPECT_EQ(tile->GetValue("t", 0), "1");
  EXPECT_EQ(tile->GetValue("u", 0), "3");
  EXPECT_EQ(tile->GetValue("missing", 0), "");
}

}  // namespace
}  // namespace Ryzo::Scripts::Levels
