// `pulsehop chartscore`: how close tiles come to what people charted. For each chart folder it scores, at
// 50 ms against the chart's Hard notes (chords as one, thinned to 0.15 s), aubio's stock onsets of the
// mixed stems, the tiles an import of that mix gets at 0.15 s, Hard and Expert spacing, and where one is
// given a beat map's tiles, side by side.
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "import/chart/ChartScores.h"
#include "levels/FuncString.h"
#include "levels/OnsetRawData.h"

namespace {

namespace fs = std::filesystem;
using namespace Ryzo::Scripts::Import;
using Ryzo::Scripts::Levels::FuncString;
using Ryzo::Scripts::Levels::OnsetRawData;
using Json = nlohmann::ordered_json;

// Returns the status it is given, so a caller can report and leave in one statement: 2 for a bad
// command line, 1 for a chart or beat map that fails.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "pulsehop chartscore: %s\n", message.c_str());
  return status;
}

// The tiles of a beat map on the audio's clock, or a reason.
std::variant<std::vector<double>, std::string> BeatMapTiles(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path.string();
  std::stringstream text;
  text << in.rdbuf();
  const auto raw = OnsetRawData::FromText(text.str());
  if (!raw) return path.string() + " is not a beat map";
  const auto* tiles = raw->GetMark("Tile");
  if (!tiles) return path.string() + " has no Tile mark";
  std::vector<double> times;
  // The mark's timestamps count from the map's audio start time, so that is added to each: 1.5
  // with a start of 0.25 becomes 1.75.
  for (int row = 0; row < tiles->GetValueVariableCount(); ++row)
    times.push_back(static_cast<double>(FuncString::ParseFloat(tiles->GetValue("timestamp", row))) +
                    raw->AudioStartTime());
  // Rows come in the order of the file, which need not be that of time; the result is ascending
  // either way.
  std::sort(times.begin(), times.end());
  return times;
}

Json ScoreJson(const OnsetScore& score) {
  return {{"f", score.fMeasure},
          {"precision", score.precision},
          {"recall", score.recall},
          {"matched", score.matched},
          {"onsets", score.onsets},
          {"references", score.references}};
}

// Both forms are seven characters wide, so a missing score keeps the later columns in line.
std::string Cell(const std::optional<OnsetScore>& score) {
  if (!score) return "      -";
  char text[32];
  std::snprintf(text, sizeof text, "%7.3f", score->fMeasure);
  return text;
}

// The columns after the song's name and note count, in order, and their keys in the JSON.
constexpr const char* kColumns[] = {"stock", "0.15 s", "hard", "expert", "map"};
// Matched by index with kColumns and Row: the "0.15 s" column is "dense" here. A new column needs
// an entry in both arrays and a score in RunChartScore's row.
constexpr const char* kJsonKeys[] = {"stock", "dense", "hard", "expert", "map"};
// The beat map must stay the last column, because RunChartScore fills it through row.back() and
// averages the last index differently.
constexpr std::size_t kColumnCount = std::size(kColumns);
using Row = std::array<std::optional<OnsetScore>, kColumnCount>;

void PrintRow(const std::string& name, const std::string& notes, const Row& row) {
  std::string cells;
  for (const auto& score : row) cells += " " + Cell(score);
  std::printf("%-28s %6s%s\n", name.c_str(), notes.c_str(), cells.c_str());
}

// Scores the folders one by one, adding each F-measure to its column's sum, then derives the means
// and the margin from the sums. Table rows are printed as they are ready; the JSON is collected
// and printed once at the end, so a failing folder leaves standard output empty in that mode.
int RunChartScore(std::span<const std::string> args) {
  app::CommandLine line(args, {"maps"});
  if (!line.Ok()) return Fail(line.Error() + " (see pulsehop chartscore --help)", 2);
  if (line.Positionals().empty()) return Fail("needs at least one chart FOLDER (see pulsehop chartscore --help)", 2);
  const auto maps = line.Value("maps");
  const bool json = line.Has("json");

  Json songs = Json::array();
  std::array<double, kColumnCount> sums{};
  int mapCount = 0;
  if (!json) {
    std::string heads;
    // Pads each heading to the width of Cell: "stock" gets two blanks. A heading may have at most
    // 7 characters, since the unsigned subtraction would wrap beyond that.
    for (const char* column : kColumns) heads += " " + std::string(7 - std::strlen(column), ' ') + column;
    std::printf("%-28s %6s%s\n", "song", "notes", heads.c_str());
  }
  for (const fs::path folder : line.Positionals()) {
    auto scored = ScoreChart(folder);
    // The first folder that cannot be scored ends the command, so means are never taken over a
    // part of the folders.
    if (auto* error = std::get_if<std::string>(&scored)) return Fail(folder.string() + ": " + *error, 1);
    const ChartScores& scores = std::get<ChartScores>(scored);
    Row row{scores.stock, scores.dense, scores.hard, scores.expert,
                                                            std::nullopt};
    // A path with a trailing slash has an empty filename: for "charts/Song/" the parent path is
    // "charts/Song", which gives "Song".
    const fs::path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    // A folder without a map file just leaves its map column empty, but a file that exists and
    // cannot be used ends the command.
    if (maps && fs::is_regular_file(fs::path(*maps) / (name.string() + ".txt"))) {
      auto tiles = BeatMapTiles(fs::path(*maps) / (name.string() + ".txt"));
      if (auto* error = std::get_if<std::string>(&tiles)) return Fail(*error, 1);
      // Scored against the same reference notes as the other columns, which makes the figures of a
      // row comparable.
      row.back() = ScoreOnsets(std::get<std::vector<double>>(tiles), scores.reference);
      ++mapCount;
    }
    Json entry{{"song", scores.title}, {"folder", folder.string()}, {"notes", scores.reference.size()}};
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      // A missing score is written as null, so every song has the same keys.
      entry[kJsonKeys[c]] = row[c] ? ScoreJson(*row[c]) : Json(nullptr);
      if (row[c]) sums[c] += row[c]->fMeasure;
    }
    if (!json) PrintRow(scores.title, std::to_string(scores.reference.size()), row);
    songs.push_back(std::move(entry));
  }
  // Not zero, as an empty list of folders was refused above.
  const auto count = static_cast<double>(line.Positionals().size());
  Row means;
  // The map mean is divided by the number of folders that had a map, the others by all folders.
  // With four folders and two maps scoring 0.6 and 0.8 it is 0.7, not 0.35. Without any map it
  // stays empty, which also avoids dividing by zero.
  for (std::size_t c = 0; c < kColumnCount; ++c)
    if (c + 1 < kColumnCount || mapCount > 0)
      means[c] = OnsetScore{.fMeasure = sums[c] / (c + 1 < kColumnCount ? count : mapCount)};
  // Columns 1 and 0 are "dense" and "stock"; both means exist, since only the last can be empty.
  // Means of 0.81 and 0.74 give a margin of +0.070.
  const double margin = means[1]->fMeasure - means[0]->fMeasure;
  if (json) {
    Json mean = Json::object();
    for (std::size_t c = 0; c < kColumnCount; ++c)
      mean[kJsonKeys[c]] = means[c] ? Json(means[c]->fMeasure) : Json(nullptr);
    const Json out{{"songs", songs}, {"mean", mean}, {"margin", margin}};
    // Titles and folder names may hold bytes that are not valid UTF-8, on which dump would throw
    // by default; replace puts a substitute character there instead.
    std::printf("%s\n", out.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
  } else {
    PrintRow("mean", "", means);
    std::printf("ours at 0.15 s against stock: %+.3f\n", margin);
  }
  return 0;
}

}  // namespace

// The tolerance and gaps in this text are written out by hand, so they must be edited along with
// the scoring they describe.
PH_COMMAND(.name = "chartscore", .summary = "score aubio's onsets, our tiles and beat maps against human guitar charts",
           .usage =
               "usage: pulsehop chartscore FOLDER... [--maps DIR] [--json]\n\n"
               "For each Frets on Fire chart FOLDER (song.ini, notes.mid, song.ogg and its stems), prints the\n"
               "F-measure at 50 ms against the chart's Hard notes (chords as one, thinned to 0.15 s) of\n"
               "  stock   the onsets aubio's stock detector finds in the mixed stems, with its defaults\n"
               "  0.15 s  the tiles an import of the mix gets when kept 0.15 s apart, as the notes are\n"
               "  hard    ... kept apart by the Hard gap (0.2 s), as an import at Hard makes them\n"
               "  expert  ... kept apart by the Expert gap (0.175 s)\n"
               "  map     the tiles of DIR/<folder name>.txt, a beat map, where that file exists\n"
               "and their means over the folders, then the headline: ours at 0.15 s less stock.\n\n"
               "  --maps DIR  where the beat maps to score lie\n"
               "  --json      print one JSON object with precision, recall and counts instead of the table",
           .run = RunChartScore);
