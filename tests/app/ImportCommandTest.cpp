// `pulsehop import` end to end: a chart folder becomes a song on its notes that the catalogue lists as
// imported and the perfect bot plays through; the command's refusals and --remove.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/ProcessRun.h"
#include "engine/storage/TestFolder.h"
#include "import/SyntheticSong.h"
#include "levels/FuncString.h"
#include "levels/OnsetRawData.h"

namespace {

namespace fs = std::filesystem;
using testing_process::Describe;
using testing_process::RunCommand;
using testing_storage::ReadFile;
using Ryzo::Scripts::Levels::FuncString;
using Ryzo::Scripts::Levels::OnsetRawData;

// The tests run the program's commands one after another against a single data folder, so what
// import writes is what songs lists, simulate plays and import --remove deletes. Run adds the
// folder to each command and keeps a description of the latest one in last, which the checks print
// on failure. The chart is generated, and the note times its writer returns are the reference for
// the tiles and for the bot's result.
constexpr const char* kTune = "Fixture Tune - Test Band";

class ImportCommandTest : public ::testing::Test {
 protected:
  testing_process::Outcome Run(const std::string& command, std::vector<std::string> arguments) {
    // Added to every call, so even the case without arguments passes an option, and the command
    // still has to notice that no path was given.
    arguments.insert(arguments.end(), {"--data-dir", data.Path().string()});
    auto outcome = RunCommand(command, arguments);
    last = Describe(arguments) + "\n" + outcome.out + outcome.err;
    return outcome;
  }
  nlohmann::json Catalogue() {
    const auto listed = Run("songs", {"--json"});
    EXPECT_EQ(listed.status, 0) << last;
    // Parsing without exceptions turns bad output into a discarded value, so the test fails on its
    // checks rather than on a throw.
    return nlohmann::json::parse(listed.out, nullptr, false);
  }
  testing_storage::TestFolder data;
  // Kept apart from data so that the chart to import does not already lie inside the library.
  testing_storage::TestFolder sources;
  std::string last;
};

TEST_F(ImportCommandTest, AChartFolderBecomesAnImportedSongOnItsNotesThatThePerfectBotPlaysThrough) {
  const auto notes = Ryzo::Scripts::Import::Testing::WriteChartFolder(
      sources / "tune", {.seconds = 22, .title = "Fixture Tune", .artist = "Test Band"});
  const auto imported = Run("import", {(sources / "tune").string()});
  ASSERT_EQ(imported.status, 0) << last;
  EXPECT_NE(imported.out.find(std::string("imported as \"") + kTune + "\""), std::string::npos) << last;
  const fs::path folder = data / "My Music" / kTune;
  EXPECT_TRUE(fs::exists(folder / "song.ogg"));

  // The tiles are the chart's notes, those a player can reach.
  const auto map = OnsetRawData::FromText(ReadFile(folder / "beatmap.txt"));
  ASSERT_TRUE(map);
  const auto* tiles = map->GetMark("Tile");
  ASSERT_TRUE(tiles);
  // Only notes from 1.0 to 20.5 seconds are expected as tiles. In this song of 22 seconds, one at
  // 0.5 would come too early and one at 21 falls into the last 1.5 seconds, so neither is counted.
  std::vector<double> reachable;
  for (double t : notes)
    if (t >= 1.0 && t <= 20.5) reachable.push_back(t);
  // The counts must agree first, because the loop pairs tile i with note i. The times were stored
  // as text, hence the margin of 2 ms.
  ASSERT_EQ(static_cast<std::size_t>(tiles->GetValueVariableCount()), reachable.size());
  for (std::size_t i = 0; i < reachable.size(); ++i)
    EXPECT_NEAR(FuncString::ParseFloat(tiles->GetValue("timestamp", static_cast<int>(i))), reachable[i], 0.002) << i;

  const auto songs = Catalogue();
  const auto entry = std::ranges::find_if(songs, [](const auto& song) { return song["assetID"] == kTune; });
  // Fatal, since entry is dereferenced right below.
  ASSERT_NE(entry, songs.end()) << songs.dump();
  EXPECT_EQ((*entry)["isImported"], true);
  EXPECT_EQ((*entry)["isBuiltin"], false);
  EXPECT_EQ((*entry)["musicKind"], "More");
  EXPECT_EQ((*entry)["songName"], "Fixture Tune");
  EXPECT_EQ((*entry)["isFullSongAvailable"], true);

  // The fixed seed makes the run repeatable.
  const auto run = Run("simulate", {"--song", kTune, "--bot", "perfect", "--seed", "5"});
  ASSERT_EQ(run.status, 0) << last;
  const auto result = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_EQ(result["state"], "finished") << last;
  EXPECT_EQ(result["tiles"], reachable.size()) << last;
  // Equal counts mean that no tile was missed or hit less than perfectly.
  EXPECT_EQ(result["perfect"], result["tiles"]) << last;

  const auto removed = Run("import", {"--remove", kTune});
  EXPECT_EQ(removed.status, 0) << last;
  EXPECT_FALSE(fs::exists(folder));
  // The song is already gone, so removing it again must fail instead of passing silently.
  EXPECT_EQ(Run("import", {"--remove", kTune}).status, 1) << last;
}

TEST_F(ImportCommandTest, RefusalsNameTheFileAndTheCommandFails) {
  const fs::path text = data.Write("letter.txt", "dear player");
  // Status 1 stands for an input that was refused, 2 for a command line used wrongly. says only
  // has to appear somewhere in the error text.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  } cases[] = {
      {{text.string()}, 1, text.string() + ": refused: not audio"},
      {{(data / "nowhere").string()}, 1, (data / "nowhere").string() + ": refused: no audio file or chart folder"},
      {{}, 2, "needs at least one PATH"},
      {{text.string(), "--difficulty", "insane"}, 2, "--difficulty is one of easy, medium, hard, expert"},
  };
  for (const Case& c : cases) {
    const auto outcome = Run("import", c.arguments);
    EXPECT_EQ(outcome.status, c.status) << last;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << last;
  }
  // A refusal may leave the folder missing or empty. The order matters, as is_empty throws on a
  // path that does not exist.
  EXPECT_TRUE(!fs::exists(data / "My Music") || fs::is_empty(data / "My Music"));
}

}  // namespace
