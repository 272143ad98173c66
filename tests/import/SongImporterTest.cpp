// Importing a player's audio: the song folder it leaves in the data folder, the level made from the
// audio, what is refused, replacing and removing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <nlohmann/json.hpp>

#include "audio/ImportedSongs.h"
#include "engine/storage/Paths.h"
#include "engine/storage/TestFolder.h"
#include "import/SongImporter.h"
#include "import/SyntheticSong.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/OnsetScore.h"
#include "levels/BeatMapCheck.h"
#include "levels/FuncString.h"
#include "levels/OnsetRawData.h"

namespace Ryzo::Scripts::Import {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Audio::ImportedSongs;
using Levels::FuncString;
using Levels::OnsetRawData;
using Testing::SongSpec;
using Testing::WriteSong;
namespace fs = std::filesystem;

struct Row {
  double timestamp;
  int colorChange, dropBeat;
};

// A map without a "Tile" mark gives a null pointer here; the loop condition tests it on each pass,
// so the result is then an empty list.
std::vector<Row> TileRows(const OnsetRawData& map) {
  std::vector<Row> rows;
  const auto* tiles = map.GetMark("Tile");
  for (int row = 0; tiles && row < tiles->GetValueVariableCount(); ++row)
    rows.push_back({FuncString::ParseFloat(tiles->GetValue("timestamp", row)),
                    FuncString::ParseInt(tiles->GetValue("colorChange", row)),
                    FuncString::ParseInt(tiles->GetValue("dropBeat", row))});
  return rows;
}

// Imports go to the data folder and their input files sit in a separate one, so whatever is found
// under the data folder was put there by the importer. The data path is a process-wide setting,
// pointed at a new folder for each test.
class SongImporterTest : public ::testing::Test {
 protected:
  SongImporterTest() { engine::Paths::SetPersistentDataPath(data.Path()); }

  // Everything in My Music, hidden entries too: what an import left behind.
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ImportedSongs::Folder())) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, and ElementsAre compares in order.
    std::ranges::sort(names);
    return names;
  }
  // A file that is missing or does not parse yields an empty map instead of dereferencing an empty
  // optional; only the missing file is reported here.
  OnsetRawData BeatMap(const std::string& id) const {
    const auto text = engine::Files::ReadText(ImportedSongs::SongFolder(id) / ImportedSongs::kBeatMapFile);
    EXPECT_TRUE(text);
    return OnsetRawData::FromText(text.value_or("")).value_or(OnsetRawData{});
  }
  // ImportSong returns either the song or a text saying why not. A refusal is recorded as a
  // failure and an empty ImportedSong returned, so the calling test runs on and its later checks
  // may fail as a result.
  ImportedSong Import(const fs::path& file, Difficulty difficulty = Difficulty::Hard) {
    auto result = ImportSong(file, difficulty);
    if (auto* problem = std::get_if<std::string>(&result)) ADD_FAILURE() << file << ": " << *problem;
    return std::get_if<ImportedSong>(&result) ? std::get<ImportedSong>(result) : ImportedSong{};
  }

  testing_storage::TestFolder data;
  testing_storage::TestFolder sources;
};

TEST_F(SongImporterTest, AnAudioFileBecomesASongFolderWithALevelOnItsNotes) {
  // With the default spec the notes fall every 0.5 s from 0.5 to 11.5, then every 0.25 s from 12.0
  // to 23.25: 69 in all.
  const auto notes = WriteSong(sources / "take.wav", {.title = "Tin Drum", .artist = "Cello & Co"});
  const ImportedSong song = Import(sources / "take.wav");

  EXPECT_EQ(song.assetID, "Tin Drum - Cello & Co");
  EXPECT_NEAR(song.bpm, 120, 2);
  EXPECT_NEAR(song.seconds, 24, 0.01);
  EXPECT_THAT(Left(), ElementsAre("Tin Drum - Cello & Co"));
  const fs::path folder = ImportedSongs::SongFolder(song.assetID);
  EXPECT_TRUE(fs::exists(folder / "song.wav"));
  const auto description = nlohmann::json::parse(*engine::Files::ReadText(folder / ImportedSongs::kDescriptionFile));
  EXPECT_EQ(description["songName"], "Tin Drum");
  EXPECT_EQ(description["author"], "Cello & Co");
  EXPECT_EQ(description["isImported"], true);

  const OnsetRawData map = BeatMap(song.assetID);
  EXPECT_THAT(Levels::BeatMapCheck::Problems(map), ::testing::IsEmpty());
  EXPECT_EQ(map.SongName(), "Tin Drum");
  EXPECT_EQ(map.AuthorName(), "Cello & Co");
  EXPECT_NEAR(map.RunDuration(), 24, 0.01);
  const std::vector<Row> rows = TileRows(map);
  EXPECT_EQ(static_cast<int>(rows.size()), song.tiles);
  std::vector<double> tiles, reachable;
  for (const Row& row : rows) tiles.push_back(row.timestamp);
  // Notes near either end are not held against the level. Of the 69, those at 0.5, 22.75, 23.0 and
  // 23.25 drop out and 65 remain.
  for (double t : notes)
    if (t >= 1.0 && t <= 22.5) reachable.push_back(t);
  // The closest notes are 0.25 s apart, wider than the 0.2 s kept between tiles at Hard, so the
  // gap alone forces no note to be dropped.
  EXPECT_GT(ScoreOnsets(tiles, reachable).fMeasure, 0.9);
  // The loud second half is a new section, a drop and the highlight.
  const auto change = std::ranges::find_if(rows, [](const Row& row) { return row.colorChange == 1; });
  ASSERT_NE(change, rows.end());
  // The loud half starts at 24 / 2 = 12 s; the tolerance of 1 s is two beats at 120 beats a
  // minute.
  EXPECT_NEAR(change->timestamp, 12, 1.0);
  EXPECT_EQ(change->dropBeat, 1);
  const auto* highlights = map.GetMark("High Light Range");
  ASSERT_TRUE(highlights);
  ASSERT_EQ(highlights->GetValueVariableCount(), 1);
  EXPECT_NEAR(FuncString::ParseFloat(highlights->GetValue("timestamp", 0)), 12, 1.0);
}

TEST_F(SongImporterTest, EveryFormatImportsAndNamesComeFromTagsElseTheFileName) {
  struct Case {
    std::string file;
    int format;
    std::string title, artist, id;
  } cases[] = {
      {"Plain Take.wav", 0, "", "", "Plain Take"},
      {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "Lark", "Fen", "Lark - Fen"},
      {"b.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, "Moor", "Fen", "Moor - Fen"},
      {"c.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, "Heath", "", "Heath"},
  };
  for (const Case& c : cases) {
    // Opus takes only a few sample rates, 48000 among them and 22050 not, so that case needs its
    // own.
    WriteSong(sources / c.file, {.rate = c.format == (SF_FORMAT_OGG | SF_FORMAT_OPUS) ? 48000 : 22050,
                                 .format = c.format, .title = c.title, .artist = c.artist});
    // Title and artist are joined by " - ", a title without an artist stands alone, and with no
    // tags the file name without its extension is used. WriteSong leaves out an empty tag
    // altogether, so "Plain Take.wav" carries none.
    EXPECT_EQ(Import(sources / c.file).assetID, c.id) << c.file;
    EXPECT_TRUE(ImportedSongs::AudioFile(ImportedSongs::SongFolder(c.id))) << c.file;
  }
}

TEST_F(SongImporterTest, RefusesWhatCannotBeALevelAndLeavesNothingBehind) {
  // The long song is written at 1000 frames a second, which keeps its 1805 s down to 1,805,000
  // samples.
  struct Case {
    std::string file;
    SongSpec spec;
    std::string reason;
  } cases[] = {
      {"silence.wav", {.silent = true}, "silent"},
      {"jingle.wav", {.seconds = 12}, "shorter than 20 s"},
      {"epic.wav", {.seconds = 30 * 60 + 5, .rate = 1000}, "longer than 30 minutes"},
  };
  for (const Case& c : cases) {
    WriteSong(sources / c.file, c.spec);
    const auto result = ImportSong(sources / c.file, Difficulty::Hard);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.file;
    EXPECT_EQ(std::get<std::string>(result), c.reason);
  }
  sources.Write("notes.txt", "not a song at all");
  const auto text = ImportSong(sources / "notes.txt", Difficulty::Hard);
  ASSERT_TRUE(std::holds_alternative<std::string>(text));
  EXPECT_THAT(std::get<std::string>(text), HasSubstr("not audio"));
  // Hidden entries are listed too, so a half-made folder under a dotted name would also fail this.
  // The iterator throws on a missing folder, so the songs' folder itself has to exist even though
  // every import was refused.
  EXPECT_THAT(Left(), ::testing::IsEmpty());
}

// Both songs have the same title and no artist, hence the same ID. Their tempos differ, 100 and
// 125, so the tempo read back from the beat map tells which of them was kept.
TEST_F(SongImporterTest, ImportingAgainReplacesTheSongAndRemoveDeletesIt) {
  WriteSong(sources / "loop.wav", {.bpm = 100, .title = "Loop"});
  EXPECT_NEAR(Import(sources / "loop.wav").bpm, 100, 2);
  WriteSong(sources / "loop.wav", {.bpm = 125, .title = "Loop"});
  EXPECT_NEAR(Import(sources / "loop.wav").bpm, 125, 2);
  EXPECT_THAT(Left(), ElementsAre("Loop"));
  EXPECT_NEAR(BeatMap("Loop").Bpm(), 125, 2);

  std::string error;
  EXPECT_TRUE(RemoveImportedSong("Loop", error)) << error;
  EXPECT_THAT(Left(), ::testing::IsEmpty());
  EXPECT_FALSE(RemoveImportedSong("Loop", error));
  EXPECT_THAT(error, HasSubstr("no imported song"));
  // An ID is a plain folder name; one that climbs out with ".." must be refused.
  EXPECT_FALSE(RemoveImportedSong("../prefs.sqlite", error));
}

TEST_F(SongImporterTest, HarderLevelsKeepTilesCloserButNeverCloserThanTheirGap) {
  // At 170 beats a minute the second half has a note every 30 / 170 = 0.176 s, closer than the 0.2
  // s gap at Hard, so the gap really does decide which notes are kept.
  WriteSong(sources / "busy.wav", {.bpm = 170, .title = "Busy"});
  std::vector<std::size_t> counts;
  for (const Difficulty difficulty : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Expert}) {
    Import(sources / "busy.wav", difficulty);
    const std::vector<Row> rows = TileRows(BeatMap("Busy"));
    // Timestamps are read back from text, so a gap may fall short by rounding; 1 ms is allowed for
    // it.
    for (std::size_t i = 1; i < rows.size(); ++i)
      ASSERT_GE(rows[i].timestamp - rows[i - 1].timestamp, TileGap(difficulty) - 1e-3) << static_cast<int>(difficulty);
    counts.push_back(rows.size());
  }
  // Being sorted permits equal counts, and four equal ones would pass, so the next check also
  // demands that Expert has more tiles than Easy.
  EXPECT_TRUE(std::ranges::is_sorted(counts));
  EXPECT_GT(counts.back(), counts.front());
}

TEST(ImportedSongIDTest, NamesBecomeSafeFolderNames) {
  const std::string longTitle(300, 'a');
  // Slashes and control characters turn into spaces, leading dots go, and a run of dots shrinks to
  // one. If nothing is left the name is "Imported Song". UTF-8 letters pass unchanged, and 300
  // letters are cut to 200.
  struct Case {
    std::string title, artist, id;
  } cases[] = {
      {"Song", "Band", "Song - Band"},
      {"Solo", "", "Solo"},
      {"AC/DC\\Live", "X", "AC DC Live - X"},
      {"..hidden", "", "hidden"},
      {"a..b", "", "a.b"},
      {"tab\there", "", "tab here"},
      {"", "", "Imported Song"},
      {"...", "", "Imported Song"},
      {"Caf\xC3\xA9", "", "Caf\xC3\xA9"},
      {longTitle, "", std::string(200, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportedSongID(c.title, c.artist), c.id) << c.title;
}

TEST(ImportSourcesTest, AFolderYieldsItsAudioFilesAndChartFoldersWhole) {
  testing_storage::TestFolder root;
  // The files can be empty because the search goes by name; ".FLAC" shows that the case of an
  // extension does not matter.
  root.Write("album/01.ogg", "");
  root.Write("album/disc 2/02.FLAC", "");
  root.Write("album/cover.jpg", "");
  root.Write("charts/tune/song.ini", "[song]\n");
  root.Write("charts/tune/notes.mid", "");
  root.Write("charts/tune/song.ogg", "");
  // The chart folder appears once as a whole, so its song.ogg is not listed again on its own.
  // ElementsAre also fixes the order of the results.
  EXPECT_THAT(ImportSources(root.Path()),
              ElementsAre(root / "album/01.ogg", root / "album/disc 2/02.FLAC", root / "charts/tune"));
  EXPECT_THAT(ImportSources(root / "charts/tune"), ElementsAre(root / "charts/tune"));
  // A picture is passed over inside a folder but returned when named directly, which leaves
  // refusing it to the import.
  EXPECT_THAT(ImportSources(root / "album/cover.jpg"), ElementsAre(root / "album/cover.jpg"));
  EXPECT_THAT(ImportSources(root / "nothing here"), ::testing::IsEmpty());
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
