/*
 * Turns the marks of a raw beat map into typed lists of tiles, switches, switch groups,
 * decorations and ranges, and answers time and index questions about the tiles. The constructor
 * fills all lists in a fixed order, because switches are placed on tiles and groups are made from
 * switches. The static functions build a tile list from raw data on each call, or take one, so
 * they work without a level object. Tile x positions are handed out through X, which also minds
 * moves still pending from the clamping.
 */
#include "levels/HopMusicData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "levels/FuncString.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Levels {
namespace {

using Mark = OnsetRawData::Mark;

// Column positions looked up once per mark; a missing column reads as the empty text, that is 0.
struct Columns {
  // A reference, so a Columns must not outlive its mark; here each one lives within a single
  // function.
  const Mark& mark;
  std::vector<int> index;

  // The order of the names sets the numbers later passed to Float and Int: with {"timestamp",
  // "type"}, column 1 is "type" wherever it stands in the mark.
  Columns(const Mark& m, std::initializer_list<const char*> names) : mark(m) {
    for (const char* name : names) index.push_back(m.GetVariableIndex(name));
  }
  float Float(int row, std::size_t column) const { return FuncString::ParseFloat(mark.GetValue(index[column], row)); }
  int Int(int row, std::size_t column) const { return FuncString::ParseInt(mark.GetValue(index[column], row)); }
};

float TimeOf(const std::vector<HopMusicData::Tile>& tiles, int index) {
  PH_ASSERT(index >= 0 && static_cast<std::size_t>(index) < tiles.size(), "tile index past the list");
  return tiles[static_cast<std::size_t>(index)].timestamp;
}

}  // namespace

HopMusicData::HopMusicData(std::shared_ptr<const OnsetRawData> rawData) : _rawData(std::move(rawData)) {
  PH_ASSERT(_rawData != nullptr, "a level needs a beat map");
  // Of the four kinds only 1 has a weight above zero.
  const int kinds[] = {0, 1, 2, 3};
  const float weights[] = {0, 0.5f, 0, 0};
  _randomFlipClamped = Vel_Package::FrequencyArray<int>(std::span<const int>(kinds), std::span<const float>(weights));
  InitFromRawData();
}

void HopMusicData::InitFromRawData() {
  // GetSwitches looks up _dataTiles and GetSwitchGroups reads _dataSwitches with the tile
  // durations, so the tiles must come before the switches and the switches before their groups.
  _dataHighLightRanges = GetHighLightRanges();
  _dataSongRange = GetSongRanges();
  _dataTiles = GetTiles();
  _dataSwitches = GetSwitches();
  _dataSwitchGroups = GetSwitchGroups();
  _dataDecors = GetDecors();
}

// No value means the mark is missing; an empty list means it is there without rows.
std::optional<std::vector<HopMusicData::HighLightRange>> HopMusicData::GetHighLightRanges() const {
  const Mark* mark = _rawData->GetMark("High Light Range");
  if (!mark) return std::nullopt;
  const Columns columns(*mark, {"timestamp", "length"});
  std::vector<HighLightRange> ranges;
  ranges.reserve(static_cast<std::size_t>(mark->GetValueVariableCount()));
  for (int row = 0; row < mark->GetValueVariableCount(); ++row)
    ranges.push_back({.timestamp = columns.Float(row, 0), .length = columns.Float(row, 1)});
  return ranges;
}

std::optional<HopMusicData::SongRange> HopMusicData::GetSongRanges() const {
  const Mark* mark = _rawData->GetMark("Song Range");
  // A mark without rows has no range to read; the check refuses such a beat map.
  if (!mark || mark->GetValueVariableCount() == 0) return std::nullopt;
  const Columns c(*mark, {"timestamp", "scaleVolume", "startBeginLength", "length", "endStopLength"});
  // Only the first row counts; further rows are ignored.
  return SongRange{.timestamp = c.Float(0, 0),
                   .scaleVolume = c.Float(0, 1),
                   .startBeginLength = c.Float(0, 2),
                   .length = c.Float(0, 3),
                   .endStopLength = c.Float(0, 4)};
}

// Row n of the mark becomes tile n + 1, behind the added start tile. Without the mark the list is
// empty and lacks even the start tile.
std::vector<HopMusicData::Tile> HopMusicData::TilesFrom(const OnsetRawData& rawData) {
  const Mark* mark = rawData.GetMark("Tile");
  if (!mark) return {};
  const Columns columns(*mark, {"timestamp", "action", "colorChange", "dropBeat"});
  const int rows = mark->GetValueVariableCount();
  std::vector<Tile> tiles;
  tiles.reserve(static_cast<std::size_t>(rows) + 1);
  tiles.push_back({});  // the start tile at time 0
  for (int row = 0; row < rows; ++row)
    tiles.push_back({.timestamp = columns.Float(row, 0),
                     .action = columns.Int(row, 1),
                     .colorChange = columns.Int(row, 2),
                     .dropBeat = columns.Int(row, 3)});
  // Durations need the next tile's time, so they wait for a second pass. Rows at 1 s and 1.5 s
  // give durations of 1 s, 0.5 s and, for the last tile, which has no successor, 100 beats.
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    tiles[i].tileIndex = static_cast<int>(i);
    tiles[i].duration =
        i + 1 < tiles.size() ? tiles[i + 1].timestamp - tiles[i].timestamp : 100 * rawData.BeatDuration();
  }
  return tiles;
}

std::vector<HopMusicData::Tile> HopMusicData::GetTiles() const { return TilesFrom(*_rawData); }

// Each switch goes to the tile nearest in index: with tiles at 0, 1 and 1.5 s, a switch at 1.3 s
// has index 1.6 and lands on tile 2.
std::vector<HopMusicData::Switch> HopMusicData::GetSwitches() const {
  const Mark* mark = _rawData->GetMark("Switch");
  if (!mark) return {};
  const Columns columns(*mark, {"timestamp", "type"});
  std::vector<Switch> switches;
  switches.reserve(static_cast<std::size_t>(mark->GetValueVariableCount()));
  for (int row = 0; row < mark->GetValueVariableCount(); ++row) {
    const float timestamp = columns.Float(row, 0);
    switches.push_back({.timestamp = timestamp,
                        .type = columns.Int(row, 1),
                        .tileIndex = Vel_Package::FuncMath::RoundToInt(GetIndexWithTimestamp(timestamp))});
  }
  return switches;
}

// Joins neighbouring switches into inclusive index ranges that cover every switch. Each switch is
// compared with the one just before it, not with the group's first; if only the first two of three
// are siblings, the groups are {0, 1} and {2, 2}.
std::vector<HopMusicData::SwitchGroup> HopMusicData::GetSwitchGroups() const {
  if (_dataSwitches.empty()) return {};
  std::vector<SwitchGroup> groups{{0, 0}};
  for (std::size_t i = 0; i + 1 < _dataSwitches.size(); ++i) {
    if (IsSibling(_dataSwitches[i], _dataSwitches[i + 1]))
      groups.back().toIndex = static_cast<int>(i + 1);
    else
      groups.push_back({static_cast<int>(i + 1), static_cast<int>(i + 1)});
  }
  return groups;
}

std::vector<HopMusicData::Decor> HopMusicData::GetDecors() const {
  const Mark* mark = _rawData->GetMark("Decor");
  if (!mark) return {};
  const Columns columns(*mark, {"timestamp", "side"});
  std::vector<Decor> decors;
  decors.reserve(static_cast<std::size_t>(mark->GetValueVariableCount()));
  for (int row = 0; row < mark->GetValueVariableCount(); ++row)
    decors.push_back({.timestamp = columns.Float(row, 0), .side = columns.Int(row, 1)});
  return decors;
}

// Siblings sit on adjacent tiles, in either order, with the same type and a steady beat. The start
// tile is turned away first, because D(tileIndex - 1) would then ask for tile -1.
bool HopMusicData::IsSibling(const Switch& s1, const Switch& s2) const {
  if (s1.tileIndex == 0 || s2.tileIndex == 0) return false;
  if (s2.tileIndex - s1.tileIndex != 1 && s1.tileIndex - s2.tileIndex != 1) return false;
  if (s1.type != s2.type) return false;
  // D(t - 1) is the gap leading to tile t. For switches on tiles 4 and 5, gaps of 0.5 s and 0.55 s
  // differ by about 0.09 and pass.
  if (std::abs(1 - D(s1.tileIndex - 1) / D(s2.tileIndex - 1)) >= 0.15f) return false;
  // The gap leading to s2 must also stay below 1.25 times the gap after it: 0.55 s followed by 0.5
  // s gives 1.1 and passes, followed by 0.4 s it gives 1.375 and fails.
  return std::abs(D(s2.tileIndex - 1) / D(s2.tileIndex)) < 1.25f;
}

float HopMusicData::GetIndexWithTimestamp(float timestamp) const { return IndexWithTimestamp(_dataTiles, timestamp); }

// Gives a fractional index, held to the ends of the list: with tiles at 0, 2 and 3 s, 2.5 s gives
// 1.5 and exactly 2 s gives 1.
float HopMusicData::IndexWithTimestamp(std::span<const Tile> tiles, float timestamp) {
  const auto count = static_cast<int>(tiles.size());
  if (count == 0 || timestamp <= tiles.front().timestamp) return 0;
  if (timestamp >= tiles.back().timestamp) return static_cast<float>(count - 1);
  // Tiles ascend (the check makes sure), so the first tile at or after t is a binary search away.
  const auto it = std::lower_bound(tiles.begin(), tiles.end(), timestamp,
                                   [](const Tile& tile, float t) { return tile.timestamp < t; });
  const int k = std::clamp(static_cast<int>(it - tiles.begin()), 1, count - 1);
  const float from = tiles[static_cast<std::size_t>(k - 1)].timestamp;
  const float to = tiles[static_cast<std::size_t>(k)].timestamp;
  // Only a list that does not ascend gets here without a gap; any index in range will do for it.
  if (!(to > from)) return static_cast<float>(k);
  return static_cast<float>(k - 1) + (timestamp - from) / (to - from);
}

// Gives the first tile strictly after the time, unlike the search above: with tiles at 0, 2 and 3
// s, exactly 2 s gives 2. Times up to the first tile give 0, and times from the last tile on give
// the last index.
int HopMusicData::GetNextIndexWithTimestamp(float timestamp) const {
  const auto count = static_cast<int>(_dataTiles.size());
  if (count == 0 || timestamp <= _dataTiles.front().timestamp) return 0;
  if (timestamp >= _dataTiles.back().timestamp) return count - 1;
  const auto it = std::upper_bound(_dataTiles.begin(), _dataTiles.end(), timestamp,
                                   [](float t, const Tile& tile) { return t < tile.timestamp; });
  return std::clamp(static_cast<int>(it - _dataTiles.begin()), 1, count - 1);
}

// Builds the whole tile list on each call, so it is costly in a loop. Indices from the last tile
// on fall back to the one before it: with four tiles, 2 and 3 both give the time of tile 2.
float HopMusicData::OnsetIndexToTime(int onsetIndex, const OnsetRawData& rawData) {
  if (onsetIndex < 1) return 0;
  const auto tiles = TilesFrom(rawData);
  const auto count = static_cast<int>(tiles.size());
  if (count < 2) return 0;
  return TimeOf(tiles, onsetIndex < count - 1 ? onsetIndex : count - 2);
}

// Aims duration seconds ahead of the tile after onsetIndex: with tiles at 0, 1 and 1.5 s, index 0
// and a duration of 0.5 give 0.5. Index -1 means the start tile and gives -duration, so callers
// must expect negative times.
float HopMusicData::GetFixedSeek(float duration, int onsetIndex, const OnsetRawData& rawData) {
  PH_ASSERT(onsetIndex >= -1, "onset index before the start tile");
  const auto tiles = TilesFrom(rawData);
  const auto count = static_cast<int>(tiles.size());
  if (count < 2) return -duration;
  return TimeOf(tiles, onsetIndex < count - 1 ? onsetIndex + 1 : count - 2) - duration;
}

float& HopMusicData::X(int index) {
  PH_ASSERT(index >= 0 && static_cast<std::size_t>(index) < _dataTiles.size(), "tile index past the list");
  // The argument is a count of tiles, hence the + 1: this tile has to be included before its
  // position is handed out for reading or writing.
  TakePending(static_cast<std::size_t>(index) + 1);
  return _dataTiles[static_cast<std::size_t>(index)].xPosition;
}

// A const object cannot take pending moves, so this overload asserts that the tile has none
// waiting.
float HopMusicData::X(int index) const {
  PH_ASSERT(index >= 0 && static_cast<std::size_t>(index) < _dataTiles.size(), "tile index past the list");
  PH_ASSERT(static_cast<std::size_t>(index) < _pendingFrom, "tile still waiting for the clamping's moves");
  return _dataTiles[static_cast<std::size_t>(index)].xPosition;
}

// Seconds from this tile to the next. The index is not clamped, so callers that subtract from a
// tile index, as IsSibling does, must rule out the start tile first.
float HopMusicData::D(int index) const {
  PH_ASSERT(index >= 0 && static_cast<std::size_t>(index) < _dataTiles.size(),
            "tile index past the list (a switch on the start tile? check the beat map first)");
  return _dataTiles[static_cast<std::size_t>(index)].duration;
}

}  // namespace Ryzo::Scripts::Levels
