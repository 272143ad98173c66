// One of the reference songs imported as a player would, from its audio file alone: its names come from
// the file's tags, its tiles land on what the chart's author played, and the perfect bot plays its level
// through, every tile Perfect, at 30, 60 and 144 frames per second.
#include <gtest/gtest.h>

#include "audio/ImportedSongs.h"
#include "common/PerfectSimulations.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/storage/TestFolder.h"
#include "import/SongImporter.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/OnsetScore.h"
#include "levels/BeatMapCheck.h"
#include "levels/FuncString.h"

namespace Ryzo::Scripts::Import {
namespace {

namespace fs = std::filesystem;
const fs::path kArmygeddon = "/usr/share/games/fretsonfire/data/songs/muldjord/armygeddon";

TEST(ReferenceSongImportTest, AReferenceSongsAudioBecomesALevelOnItsChartedNotes) {
  if (!fs::is_directory(kArmygeddon)) GTEST_SKIP() << "the muldjord charts are not installed";
  testing_storage::TestFolder data;
  engine::Paths::SetPersistentDataPath(data.Path());
  const auto result = ImportSong(kArmygeddon / "song.ogg", Difficulty::Hard);
  ASSERT_TRUE(std::holds_alternative<ImportedSong>(result)) << std::get<std::string>(result);
  const ImportedSong& song = std::get<ImportedSong>(result);
  EXPECT_EQ(song.assetID, "Armygeddon - Muldjord");
  EXPECT_NEAR(song.bpm, 117, 3);

  const auto text = engine::Files::ReadText(Audio::ImportedSongs::SongFolder(song.assetID) / Audio::ImportedSongs::kBeatMapFile);
  ASSERT_TRUE(text);
  const auto map = Levels::OnsetRawData::FromText(*text);
  ASSERT_TRUE(map);
  EXPECT_TRUE(Levels::BeatMapCheck::Problems(*map).empty());
  std::vector<double> tiles;
  const auto* mark = map->GetMark("Tile");
  for (int row = 0; row < mark->GetValueVariableCount(); ++row)
    tiles.push_back(Levels::FuncString::ParseFloat(mark->GetValue("timestamp", row)));
  const auto notes = ReadChartNotes(kArmygeddon, Difficulty::Hard);
  ASSERT_TRUE(std::holds_alternative<std::vector<double>>(notes));
  const auto reference = ThinToGap(std::get<std::vector<double>>(notes), 0.15);
  // The level at Hard keeps its tiles 0.2 s apart, so it cannot match every note kept 0.15 s apart; the
  // benchmark holds the figures, this only catches a level that has lost the song's notes.
  EXPECT_GT(ScoreOnsets(tiles, reference).fMeasure, 0.45);
  EXPECT_GE(map->GetMark("Switch")->GetValueVariableCount(), 10);
  EXPECT_GE(map->GetMark("High Light Range")->GetValueVariableCount(), 1);

  std::vector<std::vector<std::string>> runs;
  for (const int fps : {30, 60, 144})
    runs.push_back({"--song", song.assetID, "--fps", std::to_string(fps), "--seed", "11", "--data-dir",
                    data.Path().string()});
  testing_process::ExpectPerfectSimulations(runs);
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
