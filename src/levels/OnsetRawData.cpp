/*
 * Turns beat-map text into tempo, names and marks by splitting at nested separators: "|" between
 * fields, "&" between marks, "#" within a mark and "," between column names or values. Pieces are
 * cut before they are unescaped, so a separator that appears only through unescaping splits
 * nothing. A mark keeps its values in one shared buffer and notes where each cell lies, which lets
 * lookups hand out views instead of copies. FromText builds the map; GetMark and then GetValue
 * read it.
 */
#include "levels/OnsetRawData.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "levels/FuncString.h"
#include "levels/detail/TextPieces.h"

namespace Ryzo::Scripts::Levels {
namespace {

using detail::ForEachPiece;

std::vector<std::string_view> Split(std::string_view text, char separator, std::size_t limit = std::string_view::npos) {
  std::vector<std::string_view> pieces;
  ForEachPiece(text, separator, limit, [&](std::string_view piece) { pieces.push_back(piece); });
  return pieces;
}

}  // namespace

OnsetRawData::Mark::Mark(std::string_view text) {
  // The limit drops whatever follows a third "#": "a#b#c#d" gives a, b and c.
  const auto pieces = Split(text, '#', 3);
  if (pieces.size() < 3) return;
  name = FuncString::UnescapeString(pieces[0]);
  hasName = true;
  ForEachPiece(pieces[1], ',', std::string_view::npos,
               [&](std::string_view column) { nameVariables.push_back(FuncString::UnescapeString(column)); });
  // Rows are cut straight from the value piece: only whole rows are kept.
  const std::size_t n = nameVariables.size();
  const std::string_view values = pieces[2];
  const auto valueCount = static_cast<std::size_t>(std::count(values.begin(), values.end(), ',')) + 1;
  // n is at least 1, since splitting even an empty column piece yields one empty name. With 2
  // columns, "1,2,3,4,5" holds 5 values: 2 rows, 4 cells, and the fifth value is dropped.
  _rowCount = static_cast<int>(valueCount / n);
  // The buffer starts as an exact copy of values, so offsets found in values also hold in the
  // buffer.
  auto buffer = std::make_shared<std::string>(values);
  _cells.resize(valueCount / n * n);
  std::size_t start = 0;
  for (Cell& cell : _cells) {
    std::size_t end = start;
    while (end < values.size() && values[end] != ',') ++end;
    const std::string_view raw = values.substr(start, end - start);
    if (FuncString::HasEscapes(raw)) {
      const std::string plain = FuncString::UnescapeString(raw);
      // The offset is the buffer's size before the append, exactly where the unescaped text will
      // begin.
      cell = {buffer->size(), plain.size()};
      buffer->append(plain);
    } else {
      cell = {start, raw.size()};
    }
    start = end + 1;
  }
  _text = std::move(buffer);
}

int OnsetRawData::Mark::GetVariableIndex(std::string_view variableName) const {
  for (std::size_t i = 0; i < nameVariables.size(); ++i)
    if (nameVariables[i] == variableName) return static_cast<int>(i);
  return -1;
}

std::string_view OnsetRawData::Mark::GetValue(std::string_view nameVariable, int index) const {
  return GetValue(GetVariableIndex(nameVariable), index);
}

std::string_view OnsetRawData::Mark::GetValue(int variableIndex, int index) const {
  // Tested before the asserts, so a missing column gives the empty text whatever the row index.
  if (variableIndex < 0) return {};
  PH_ASSERT(index >= 0 && index < GetValueVariableCount(), "row index past the mark's rows");
  PH_ASSERT(static_cast<std::size_t>(variableIndex) < nameVariables.size(), "column index past the mark's columns");
  // Cells lie row after row: with 3 columns, row 1 and column 2 is cell 1 * 3 + 2 = 5.
  const Cell& cell = _cells[static_cast<std::size_t>(index) * nameVariables.size() + static_cast<std::size_t>(variableIndex)];
  return std::string_view(*_text).substr(cell.offset, cell.length);
}

std::optional<OnsetRawData> OnsetRawData::FromText(std::string_view text) {
  const auto pieces = Split(detail::WithoutByteOrderMark(text), '|', 6);
  if (pieces.size() < 6) return std::nullopt;
  OnsetRawData data;
  data._bpm = FuncString::ParseFloat(FuncString::UnescapeString(pieces[0]));
  data._audioStartTime = FuncString::ParseFloat(FuncString::UnescapeString(pieces[1]));
  data._runDuration = FuncString::ParseFloat(FuncString::UnescapeString(pieces[2]));
  data._songName = FuncString::UnescapeString(pieces[3]);
  data._authorName = FuncString::UnescapeString(pieces[4]);
  // A malformed mark is still added, as an empty one, so marks keep their positions from the text.
  ForEachPiece(pieces[5], '&', std::string_view::npos, [&](std::string_view mark) { data._marks.emplace_back(mark); });
  // Derived once, here: 120 beats per minute give 0.5 s. SetBpm and SetBeatDuration each change
  // only their own value.
  data._beatDuration = 60.0f / data._bpm;
  return data;
}

const OnsetRawData::Mark* OnsetRawData::GetMark(std::string_view markName) const {
  for (const auto& mark : _marks)
    if (mark.hasName && mark.name == markName) return &mark;
  return nullptr;
}

}  // namespace Ryzo::Scripts::Levels
