/*
 * Judges a beat map in stages, each reached only when the one before found nothing: text size,
 * parsing, row counts, row density, then content. Read runs them all for a text; the text overload
 * of Problems calls Read and drops the map, while Read hands its parsed map to the other overload.
 * The helpers append sentences to a shared list, so an empty list means success at every stage.
 * Tiles come from HopMusicData::TilesFrom, so the times checked are the ones a level is built
 * from.
 */
#include "levels/BeatMapCheck.h"

#include <charconv>

#include "levels/FuncString.h"
#include "levels/HopMusicData.h"
#include "levels/detail/BeatMapSize.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Levels {
namespace {

// Shortest text that reads back as the same float: 3.5, 0.2, 1e-05.
std::string Number(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string has to be cut at result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string TileAt(std::size_t index, float time) {
  return "tile " + std::to_string(index) + " at " + Number(time) + " s";
}

std::string SwitchAt(std::size_t index, float time) {
  return "switch " + std::to_string(index) + " at " + Number(time) + " s";
}

void CheckTiles(const std::vector<HopMusicData::Tile>& tiles, std::vector<std::string>& problems) {
  // TilesFrom puts a start tile at time 0 in front of the rows, so a list of one tile means no
  // rows and tiles[1] is the first row.
  if (tiles.size() < 2) {
    problems.push_back("Tile mark has no rows");
    return;
  }
  // Written as a negated comparison, here and in the loop below, so that a NaN time is refused
  // too.
  if (!(tiles[1].timestamp > 0)) problems.push_back("the first tile is not after 0 s");
  for (std::size_t i = 2; i < tiles.size(); ++i)
    if (!(tiles[i].timestamp > tiles[i - 1].timestamp))
      problems.push_back(TileAt(i, tiles[i].timestamp) + " is not after " + TileAt(i - 1, tiles[i - 1].timestamp));
  for (std::size_t i = 1; i < tiles.size(); ++i)
    if (tiles[i].timestamp > BeatMapCheck::kLatestTileTime)
      problems.push_back(TileAt(i, tiles[i].timestamp) + " is later than a day (" +
                         Number(BeatMapCheck::kLatestTileTime) + " s)");
}

// Switches may share a time but not go back. Each must also round to tile 1 or later: with the
// first tile at 2 s, a switch at 0.8 s has index 0.4, rounds to 0 and is reported. That lookup is
// a binary search over ascending tiles, hence tilesOk.
void CheckSwitches(const OnsetRawData& data, const std::vector<HopMusicData::Tile>& tiles, bool tilesOk,
                   std::vector<std::string>& problems) {
  const auto* mark = data.GetMark("Switch");
  if (!mark || mark->GetValueVariableCount() == 0) {
    problems.push_back("Switch mark is missing or empty");
    return;
  }
  const int column = mark->GetVariableIndex("timestamp");
  float previous = 0;
  for (int row = 0; row < mark->GetValueVariableCount(); ++row) {
    const float time = FuncString::ParseFloat(mark->GetValue(column, row));
    const auto index = static_cast<std::size_t>(row);
    if (row > 0 && time < previous)
      problems.push_back(SwitchAt(index, time) + " is before " + SwitchAt(index - 1, previous));
    // Where a switch lands only means something on a well-formed tile list.
    if (tilesOk && Vel_Package::FuncMath::RoundToInt(HopMusicData::IndexWithTimestamp(tiles, time)) < 1)
      problems.push_back(SwitchAt(index, time) + " falls on the start tile");
    previous = time;
  }
}

// A map with every row wrong would otherwise list every row.
std::vector<std::string> Capped(std::vector<std::string> problems) {
  if (problems.size() <= BeatMapCheck::kMostProblems) return problems;
  // The closing line takes one of the allowed places: 25 problems keep the first 19 and end with
  // "and 6 more problems", 20 lines in all.
  const std::size_t more = problems.size() - (BeatMapCheck::kMostProblems - 1);
  problems.resize(BeatMapCheck::kMostProblems - 1);
  problems.push_back("and " + std::to_string(more) + " more problems");
  return problems;
}

std::vector<std::string> ContentProblems(const OnsetRawData& data, const std::vector<HopMusicData::Tile>& tiles) {
  std::vector<std::string> problems;
  if (!(data.Bpm() > 0))
    problems.push_back("tempo is not a positive number");
  else if (data.Bpm() < 1)
    problems.push_back("tempo " + Number(data.Bpm()) + " is below 1 beat per minute");

  bool tilesOk = false;
  if (!data.GetMark("Tile")) {
    problems.push_back("Tile mark is missing");
  } else {
    // A tempo problem may already be in the list, so only growth during CheckTiles counts against
    // the tiles.
    const std::size_t before = problems.size();
    CheckTiles(tiles, problems);
    tilesOk = problems.size() == before;
  }
  CheckSwitches(data, tiles, tilesOk, problems);

  const auto* songRange = data.GetMark("Song Range");
  if (!songRange)
    problems.push_back("Song Range mark is missing");
  else if (songRange->GetValueVariableCount() == 0)
    problems.push_back("Song Range mark has no rows");
  if (!data.GetMark("Decor")) problems.push_back("Decor mark is missing");
  return problems;
}

}  // namespace

std::vector<std::string> BeatMapCheck::Problems(std::string_view text) {
  std::vector<std::string> problems;
  Read(text, problems);
  return problems;
}

std::vector<std::string> BeatMapCheck::Problems(const OnsetRawData& data) {
  // An oversized map is judged by its size alone: its rows are not worth reading one by one.
  auto problems = detail::CountProblems(data);
  if (problems.empty()) {
    const auto tiles = HopMusicData::TilesFrom(data);
    problems = detail::DensityProblems(data, tiles);
    if (problems.empty()) problems = ContentProblems(data, tiles);
  }
  return Capped(std::move(problems));
}

std::optional<OnsetRawData> BeatMapCheck::Read(std::string_view text, std::vector<std::string>& problems) {
  // Assigning, not appending, discards whatever the caller's list held before.
  problems = Capped(detail::TextSizeProblems(text));
  if (!problems.empty()) return std::nullopt;
  auto data = OnsetRawData::FromText(text);
  if (!data) {
    problems = {"fewer than six fields separated by |"};
    return std::nullopt;
  }
  // Already capped by the call, so it is not capped again.
  problems = Problems(*data);
  if (!problems.empty()) return std::nullopt;
  return data;
}

}  // namespace Ryzo::Scripts::Levels
