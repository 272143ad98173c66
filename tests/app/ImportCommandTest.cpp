// `pulsehop import` end to end: a community chart folder becomes a song the catalogue lists as imported
// and the perfect bot plays through; the command's refusals and --remove.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/ProcessRun.h"
#include "engine/storage/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_process::Describe;
using testing_process::RunCommand;

const fs::path kCharts = "/usr/share/games/fretsonfire/data/songs/muldjord";
constexpr const char* kChaosGod = "Chaos God - Muldjord - www.muldjord.com";

class ImportCommandTest : public ::testing::Test {
 protected:
  testing_process::Outcome Run(const std::string& command, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--data-dir", data.Path().string()});
    auto outcome = RunCommand(command, arguments);
    last = Describe(arguments) + "\n" + outcome.out + outcome.err;
    return outcome;
  }
  nlohmann::json Catalogue() {
    const auto listed = Run("songs", {"--json"});
    EXPECT_EQ(listed.status, 0) << last;
    return nlohmann::json::parse(listed.out, nullptr, false);
  }
  testing_storage::TestFolder data;
  std::string last;
};

TEST_F(ImportCommandTest, AChartFolderBecomesAnImportedSongThatThePerfectBotPlaysThrough) {
  if (!fs::is_directory(kCharts / "chaos_god")) GTEST_SKIP() << "the muldjord charts are not installed";
  const auto imported = Run("import", {(kCharts / "chaos_god").string()});
  ASSERT_EQ(imported.status, 0) << last;
  EXPECT_NE(imported.out.find(std::string("imported as \"") + kChaosGod + "\""), std::string::npos) << last;
  EXPECT_NE(imported.out.find(" tiles, "), std::string::npos) << last;
  EXPECT_TRUE(fs::exists(data / "My Music" / kChaosGod / "song.ogg"));

  const auto songs = Catalogue();
  const auto entry = std::ranges::find_if(songs, [](const auto& song) { return song["assetID"] == kChaosGod; });
  ASSERT_NE(entry, songs.end()) << songs.dump();
  EXPECT_EQ((*entry)["isImported"], true);
  EXPECT_EQ((*entry)["isBuiltin"], false);
  EXPECT_EQ((*entry)["musicKind"], "More");
  EXPECT_EQ((*entry)["songName"], "Chaos God");
  EXPECT_EQ((*entry)["isFullSongAvailable"], true);

  // The last half minute, on the simulated clock.
  const auto run = Run("simulate", {"--song", kChaosGod, "--bot", "perfect", "--seed", "5", "--seek", "150"});
  ASSERT_EQ(run.status, 0) << last;
  const auto result = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_EQ(result["state"], "finished") << last;
  EXPECT_GT(result["tiles"].get<int>(), 20) << last;
  EXPECT_EQ(result["perfect"], result["tiles"]) << last;

  const auto removed = Run("import", {"--remove", kChaosGod});
  EXPECT_EQ(removed.status, 0) << last;
  EXPECT_FALSE(fs::exists(data / "My Music" / kChaosGod));
  EXPECT_EQ(Run("import", {"--remove", kChaosGod}).status, 1) << last;
}

TEST_F(ImportCommandTest, RefusalsNameTheFileAndTheCommandFails) {
  const fs::path text = data.Write("letter.txt", "dear player");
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
  EXPECT_TRUE(!fs::exists(data / "My Music") || fs::is_empty(data / "My Music"));
}

}  // namespace
