/*
 * Scores two sources of onsets against one chart: the stock detector and the tiles picked from the
 * analysed mix. The folder is read twice, once for unthinned notes to build the reference and once
 * for the title and stems. Any step that fails ends the scoring with its reason.
 */
#include "import/chart/ChartScores.h"

#include "import/AudioFile.h"
#include "import/BeatMapMaker.h"
#include "import/SongAnalysis.h"
#include "import/TilePicker.h"
#include "import/chart/ChartFolder.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/StockOnsets.h"

namespace Ryzo::Scripts::Import {

std::variant<ChartScores, std::string> ScoreChart(const std::filesystem::path& folder) {
  auto notes = ReadChartNotes(folder, Difficulty::Hard);
  if (auto* problem = std::get_if<std::string>(&notes)) return *problem;
  auto chart = ReadChartFolder(folder, Difficulty::Hard);
  if (auto* problem = std::get_if<std::string>(&chart)) return *problem;
  auto mixed = MixStems(std::get<ChartSong>(chart).stems);
  if (auto* problem = std::get_if<std::string>(&mixed)) return *problem;
  MixedStems& mix = std::get<MixedStems>(mixed);

  // Starts from the unthinned notes, since those in ChartSong already have Hard's wider gap of 0.2
  // s.
  ChartScores scores{.title = std::get<ChartSong>(chart).title,
                     .reference = ThinToGap(std::get<std::vector<double>>(notes), kReferenceGap)};
  scores.stock = ScoreOnsets(StockOnsets(mix), scores.reference);
  // Moves the samples out of the mix, so StockOnsets has to run before this.
  const AudioTrack track{.rate = mix.rate, .channels = mix.channels, .samples = std::move(mix.samples)};
  const SongAnalysis analysis = AnalyseSong(track.Mono(), track.rate);
  const auto ours = [&](double gap) {
    return ScoreOnsets(PlayableTiles(PickTiles(analysis, {.minGap = gap}), analysis.seconds), scores.reference);
  };
  scores.dense = ours(kReferenceGap);
  scores.hard = ours(TileGap(Difficulty::Hard));
  scores.expert = ours(TileGap(Difficulty::Expert));
  return scores;
}

}  // namespace Ryzo::Scripts::Import
