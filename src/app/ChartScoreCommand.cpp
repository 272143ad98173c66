// `pulsehop chartscore`: how close tiles come to what people charted. For each chart folder it scores, at
// 50 ms, aubio's stock onsets of the mixed stems and, where one is given, a beat map's tiles against the
// chart's Hard notes (chords as one, thinned to 0.15 s), side by side.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "import/chart/ChartFolder.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/OnsetScore.h"
#include "import/chart/StockOnsets.h"
#include "levels/FuncString.h"
#include "levels/OnsetRawData.h"

namespace {

namespace fs = std::filesystem;
using namespace Ryzo::Scripts::Import;
using Ryzo::Scripts::Levels::FuncString;
using Ryzo::Scripts::Levels::OnsetRawData;
using Json = nlohmann::ordered_json;

constexpr double kReferenceGap = 0.15;  // seconds: the densest a tile path gets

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
  for (int row = 0; row < tiles->GetValueVariableCount(); ++row)
    times.push_back(static_cast<double>(FuncString::ParseFloat(tiles->GetValue("timestamp", row))) +
                    raw->AudioStartTime());
  std::sort(times.begin(), times.end());
  return times;
}

Json ScoreJson(const OnsetScore& score) {
  return {{"f", score.fMeasure},
          {"precision", score.precision},
          {"recall", score.recall},
          {"matched", score.matched},
          {"onsets", score.onsets}};
}

std::string Cell(const std::optional<OnsetScore>& score) {
  if (!score) return "      -";
  char text[32];
  std::snprintf(text, sizeof text, "%7.3f", score->fMeasure);
  return text;
}

int RunChartScore(std::span<const std::string> args) {
  app::CommandLine line(args, {"maps"});
  if (!line.Ok()) return Fail(line.Error() + " (see pulsehop chartscore --help)", 2);
  if (line.Positionals().empty()) return Fail("needs at least one chart FOLDER (see pulsehop chartscore --help)", 2);
  const auto maps = line.Value("maps");

  Json songs = Json::array();
  double stockSum = 0, mapSum = 0;
  int mapCount = 0;
  for (const fs::path folder : line.Positionals()) {
    auto notes = ReadChartNotes(folder, Difficulty::Hard);
    if (auto* error = std::get_if<std::string>(&notes)) return Fail(folder.string() + ": " + *error, 1);
    const auto reference = ThinToGap(std::get<std::vector<double>>(notes), kReferenceGap);
    auto chart = ReadChartFolder(folder, Difficulty::Hard);
    if (auto* error = std::get_if<std::string>(&chart)) return Fail(folder.string() + ": " + *error, 1);
    const ChartSong& song = std::get<ChartSong>(chart);
    auto mix = MixStems(song.stems);
    if (auto* error = std::get_if<std::string>(&mix)) return Fail(folder.string() + ": " + *error, 1);
    const OnsetScore stock = ScoreOnsets(StockOnsets(std::get<MixedStems>(mix)), reference);
    stockSum += stock.fMeasure;

    Json entry{{"song", song.title},
               {"folder", folder.string()},
               {"notes", reference.size()},
               {"stock", ScoreJson(stock)},
               {"map", nullptr}};
    std::optional<OnsetScore> mapScore;
    const fs::path name = folder.has_filename() ? folder.filename() : folder.parent_path().filename();
    if (maps && fs::is_regular_file(fs::path(*maps) / (name.string() + ".txt"))) {
      auto tiles = BeatMapTiles(fs::path(*maps) / (name.string() + ".txt"));
      if (auto* error = std::get_if<std::string>(&tiles)) return Fail(*error, 1);
      mapScore = ScoreOnsets(std::get<std::vector<double>>(tiles), reference);
      entry["map"] = ScoreJson(*mapScore);
      mapSum += mapScore->fMeasure;
      ++mapCount;
    }
    if (!line.Has("json"))
      std::printf("%-28s %6zu %s %s\n", song.title.c_str(), reference.size(), Cell(stock).c_str(),
                  Cell(mapScore).c_str());
    songs.push_back(std::move(entry));
  }
  const auto count = static_cast<double>(line.Positionals().size());
  const std::optional<OnsetScore> meanMap =
      mapCount ? std::optional(OnsetScore{.fMeasure = mapSum / mapCount}) : std::nullopt;
  if (line.Has("json")) {
    Json out{{"songs", songs}, {"meanStock", stockSum / count}, {"meanMap", nullptr}};
    if (meanMap) out["meanMap"] = meanMap->fMeasure;
    std::printf("%s\n", out.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
  } else {
    std::printf("%-28s %6s %s %s\n", "mean", "", Cell(OnsetScore{.fMeasure = stockSum / count}).c_str(),
                Cell(meanMap).c_str());
  }
  return 0;
}

}  // namespace

PH_COMMAND(.name = "chartscore", .summary = "score aubio's onsets and beat maps against human guitar charts",
           .usage =
               "usage: pulsehop chartscore FOLDER... [--maps DIR] [--json]\n\n"
               "For each Frets on Fire chart FOLDER (song.ini, notes.mid, song.ogg and its stems), prints the\n"
               "F-measure at 50 ms against the chart's Hard notes (chords as one, thinned to 0.15 s) of\n"
               "  stock  the onsets aubio's stock detector finds in the mixed stems, with its defaults\n"
               "  map    the tiles of DIR/<folder name>.txt, a beat map, where that file exists\n"
               "and their means over the folders.\n\n"
               "  --maps DIR  where the beat maps to score lie\n"
               "  --json      print one JSON object with precision, recall and counts instead of the table",
           .run = RunChartScore);
