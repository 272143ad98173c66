/*
 * Counts the marks, columns and rows of a beat map and words a problem for each limit exceeded. A
 * text and a parsed map are both reduced to a list of MarkSize, which MarkCountProblems judges, so
 * the two routes share limits and wording. TextSizeProblems only counts separators in views,
 * before the parser builds anything. DensityProblems instead holds each mark's rows against a
 * limit that grows with the time of the latest tile.
 */
#include "levels/detail/BeatMapSize.h"

#include <algorithm>
#include <cmath>

#include "levels/BeatMapCheck.h"
#include "levels/FuncString.h"
#include "levels/detail/TextPieces.h"

namespace Ryzo::Scripts::Levels::detail {
namespace {

// What the limits need to know of one mark. The defaults describe a mark with fewer than three "#"
// pieces.
struct MarkSize {
  std::string name;  // unescaped; empty for a mark without a name
  std::size_t columns = 0;
  std::size_t rows = 0;
};

std::size_t CountOf(std::string_view text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

std::string MarkLabel(const MarkSize& mark, std::size_t index) {
  // Unnamed marks are numbered from 1, so index 0 reads "mark 1".
  return mark.name.empty() ? "mark " + std::to_string(index + 1) : mark.name + " mark";
}

std::string TooManyMarks(std::size_t marks) {
  return "the beat map has " + std::to_string(marks) + " marks, more than " + std::to_string(BeatMapCheck::kMostMarks);
}

std::vector<std::string> MarkCountProblems(const std::vector<MarkSize>& marks) {
  // Returned alone, so the list of problems cannot grow with an excessive number of marks.
  if (marks.size() > BeatMapCheck::kMostMarks) return {TooManyMarks(marks.size())};
  std::vector<std::string> problems;
  std::size_t rows = 0;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].columns > BeatMapCheck::kMostColumns)
      problems.push_back(MarkLabel(marks[i], i) + " has " + std::to_string(marks[i].columns) + " columns, more than " +
                         std::to_string(BeatMapCheck::kMostColumns));
    // Rows are limited over all marks together, columns for each mark by itself.
    rows += marks[i].rows;
  }
  if (rows > BeatMapCheck::kMostRows)
    problems.push_back("the marks hold " + std::to_string(rows) + " rows, more than " +
                       std::to_string(BeatMapCheck::kMostRows) + " in all");
  return problems;
}

std::vector<MarkSize> MarkSizes(const OnsetRawData& data) {
  std::vector<MarkSize> marks;
  marks.reserve(data.Marks().size());
  for (const auto& mark : data.Marks())
    marks.push_back({mark.name, mark.nameVariables.size(), static_cast<std::size_t>(mark.GetValueVariableCount())});
  return marks;
}

}  // namespace

std::vector<std::string> TextSizeProblems(std::string_view text) {
  // Every row and mark takes a byte at least: a text this short parses cheaply whatever it holds, and
  // the parsed map is judged by the same limits.
  if (text.size() <= BeatMapCheck::kMostRows) return {};
  std::size_t fields = 0;
  std::string_view marksText;
  // The limit of 6 matches FromText: anything after a sixth "|" belongs to no field and is not
  // counted.
  ForEachPiece(WithoutByteOrderMark(text), '|', 6, [&](std::string_view piece) {
    if (++fields == 6) marksText = piece;
  });
  if (fields < 6) return {};
  // Counted before anything is split, so a text of nothing but "&" costs no more than reading it.
  const std::size_t markCount = CountOf(marksText, '&') + 1;
  if (markCount > BeatMapCheck::kMostMarks) return {TooManyMarks(markCount)};
  std::vector<MarkSize> marks;
  ForEachPiece(marksText, '&', std::string_view::npos, [&](std::string_view markText) {
    std::string_view pieces[3];
    std::size_t count = 0;
    // The limit of 3 also keeps count within the pieces array.
    ForEachPiece(markText, '#', 3, [&](std::string_view piece) { pieces[count++] = piece; });
    if (count < 3) {
      // An empty entry keeps the later marks at their positions, so their labels carry the right
      // number.
      marks.emplace_back();
      return;
    }
    const std::size_t columns = CountOf(pieces[1], ',') + 1;
    // The same arithmetic as the Mark constructor, on text not yet unescaped: "x,y" has 2 columns,
    // and "1,2,3,4,5" then gives 5 / 2 = 2 rows. The added 1 keeps columns from being 0.
    marks.push_back({FuncString::UnescapeString(pieces[0]), columns, (CountOf(pieces[2], ',') + 1) / columns});
  });
  return MarkCountProblems(marks);
}

std::vector<std::string> CountProblems(const OnsetRawData& data) { return MarkCountProblems(MarkSizes(data)); }

std::vector<std::string> DensityProblems(const OnsetRawData& data, std::span<const HopMusicData::Tile> tiles) {
  // The tiles need not be in order here: that is another problem, judged after this one.
  double seconds = 0;
  // Infinite and NaN times are passed over. Without a usable tile the length stays 0, and only
  // kRowsForAnySong is allowed.
  for (const auto& tile : tiles)
    if (std::isfinite(tile.timestamp)) seconds = std::max<double>(seconds, tile.timestamp);
  // Capped before the conversion below, so one tile with a huge time can neither lift the limit
  // without bound nor overflow the integer.
  seconds = std::min<double>(seconds, BeatMapCheck::kLatestTileTime);
  // The part that depends on time is rounded down: at 2 rows per second, 10.7 s would add 21 rows.
  const auto most = BeatMapCheck::kRowsForAnySong +
                    static_cast<std::size_t>(seconds * static_cast<double>(BeatMapCheck::kMostRowsPerSecond));
  const auto marks = MarkSizes(data);
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (marks[i].rows > most)
      problems.push_back(MarkLabel(marks[i], i) + " has " + std::to_string(marks[i].rows) + " rows, more than the " +
                         std::to_string(most) + " a song of " + std::to_string(static_cast<long long>(seconds)) +
                         " s can hold");
  return problems;
}

}  // namespace Ryzo::Scripts::Levels::detail
