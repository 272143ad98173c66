/*
 * Exercises resource loading against real files. The fixture writes two temporary folders and
 * registers them as the roots, in order of precedence; the tests then ask for paths as text,
 * audio, raw bytes, JSON or a typed record, singly, by folder or in the background. The root list
 * is static state of the engine, so it is set before each test and cleared after it. Log captures
 * count error lines, which makes the amount of logging part of what is checked. Background loads
 * need polling on the test's own thread before their result can be seen.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/storage/AudioAsset.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TestFolder.h"

namespace {

struct SongFields {
  std::string assetID;
  int musicKind = 0;
};
// Found by nlohmann::json through argument-dependent lookup, so it must stay in the same namespace
// as SongFields. at() throws on a missing key and names that key in the message, which is where
// the "musicKind" problem expected for Typeless.json comes from.
void from_json(const nlohmann::json& json, SongFields& fields) {
  json.at("assetID").get_to(fields.assetID);
  json.at("musicKind").get_to(fields.musicKind);
}

}  // namespace

// A specialization of an engine template has to be declared in a namespace that encloses engine,
// so the unnamed namespace is closed around it. It must also come before the first load of
// SongFields.
template <>
struct engine::AssetLoader<SongFields> : engine::JsonDataLoader<SongFields> {};

namespace {

namespace fs = std::filesystem;
using testing_storage::LogCapture;
using testing_storage::PumpUntilDone;
using testing_storage::TestFolder;

// Two roots as the game has them: the source assets, then the build tree's generated ones.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.Write("Songs/b.json", R"({"assetID": "Neon Tide - Kaiyo Lane", "musicKind": 1})");
    source.Write("Songs/a.json", R"({"assetID": "Amber - Nils", "musicKind": 0})");
    // Cut off after the comma, so it fails as JSON but still loads as plain text. It costs one
    // error line in a test that reads Songs as records with the default roots.
    source.Write("Songs/Broken.json", R"({"assetID": "x", )");
    source.Write("Songs/Drafts/c.json", R"({"assetID": "Cedar - Ove", "musicKind": 2})");
    // Looks like the leftover of an unfinished write. Were it picked up as a record, its empty
    // object would lack assetID and add a second error to the LoadAll tests.
    source.Write("Songs/.b.json.tmp-123", "{}");
    source.Write("Music/Neon Tide - Kaiyo Lane.txt", "source beat map");
    generated.Write("Music/Neon Tide - Kaiyo Lane.txt", "generated beat map");
    generated.Write("Music/Amber - Nils.txt", "amber beat map");
    // 4410 frames at 44100 Hz last 0.1 s, the clip length expected later.
    generated.Write("Music/Amber - Nils.wav", testing_storage::Wav(44100, 4410));
    // Same path as the source root's a.json, so "shadowed" must not turn up in a result.
    generated.Write("Songs/a.json", R"({"assetID": "shadowed", "musicKind": 0})");
    generated.Write("Songs/z.json", R"({"assetID": "Zinc - Ro", "musicKind": 1})");
    engine::Resources::SetRoots({source.Path(), generated.Path()});
  }
  // Runs before the two folders are destroyed, so the engine is not left with roots that no longer
  // exist.
  void TearDown() override { engine::Resources::SetRoots({}); }

  TestFolder source;
  TestFolder generated;
};

TEST_F(ResourcesTest, FirstRootHoldingAPathWins) {
  auto neon = engine::Resources::Load<engine::TextAsset>("Music/Neon Tide - Kaiyo Lane");
  ASSERT_TRUE(neon);
  EXPECT_EQ(neon->text, "source beat map");
  EXPECT_EQ(neon->name, "Neon Tide - Kaiyo Lane");
  auto amber = engine::Resources::Load<engine::TextAsset>("Music/Amber - Nils");
  ASSERT_TRUE(amber);
  EXPECT_EQ(amber->text, "amber beat map");
  // The same path under another type picks that type's file.
  auto clip = engine::Resources::Load<engine::ClipAsset>("Music/Amber - Nils");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ((*clip)->length(), 0.1f);
  auto raw = engine::Resources::Load<engine::Bytes>("Music/Amber - Nils.wav");
  ASSERT_TRUE(raw);
  // A 44-byte header plus two bytes for each 16-bit mono frame: 44 + 8820 = 8864.
  EXPECT_EQ(raw->size(), 44u + 2 * 4410);
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("Music/Nobody - None"));
  // Both folders sit side by side in the temporary directory, so climbing out of the generated
  // root would reach a file that does exist. An empty result therefore means the path was refused,
  // not that nothing was there.
  EXPECT_FALSE(engine::Resources::Load<engine::TextAsset>("../" + source.Path().filename().string() + "/Songs/b"))
      << "paths stay inside their root";
}

TEST_F(ResourcesTest, DataAssetsLoadAsJsonOrTypedRecords) {
  auto json = engine::Resources::Load<nlohmann::json>("Songs/b");
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["musicKind"], 1);
  auto typed = engine::Resources::Load<SongFields>("Songs/b");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->assetID, "Neon Tide - Kaiyo Lane");
  EXPECT_TRUE(engine::Resources::Load<SongFields>("Songs/b.json")) << "the extension may be given";
}

TEST_F(ResourcesTest, BadDataAssetLogsOneLineNamingFileAndProblemAndYieldsNone) {
  source.Write("Songs/Typeless.json", R"({"assetID": "no kind"})");
  source.Write("Songs/BrokenToo.json", R"([1, )");
  // typed picks the loader: Typeless.json is valid JSON and fails only when it is turned into
  // SongFields, so it has to be loaded as a record.
  struct Case {
    const char* path;
    const char* problem;
    bool typed;
  } cases[] = {
      {"Songs/Broken", "parse error", false},
      {"Songs/BrokenToo", "parse error", true},
      {"Songs/Typeless", "musicKind", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case, so the count of one belongs to this path alone.
    LogCapture log;
    bool loaded = c.typed ? engine::Resources::Load<SongFields>(c.path).has_value()
                          : engine::Resources::Load<nlohmann::json>(c.path).has_value();
    EXPECT_FALSE(loaded);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(std::string(c.path) + ".json"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(c.problem), std::string::npos) << log.Errors()[0];
  }
}

TEST_F(ResourcesTest, ABrokenFileIsOneLineHoweverOftenReadAndTheNextRootsCopyStandsIn) {
  TestFolder over;
  over.Write("Songs/b.json", R"({"assetID": )");
  over.Write("Songs/Broken.json", R"({"assetID": "mended", "musicKind": 2})");
  // The overlay goes first, so its copies are tried before the shipped ones: its b.json is broken
  // and falls back to source, while its mended Broken.json hides the broken one there.
  engine::Resources::SetRoots({over.Path(), source.Path(), generated.Path()});
  LogCapture log;
  for (int pass = 0; pass < 3; ++pass) {
    auto songs = engine::Resources::LoadAll<SongFields>("Songs");
    std::vector<std::string> ids;
    for (const auto& song : songs) ids.push_back(song.path + "=" + song.asset.assetID);
    // Paths sort by byte value, so capitals come first: "Songs/Broken.json" and
    // "Songs/Drafts/c.json" precede "Songs/a.json".
    EXPECT_EQ(ids, (std::vector<std::string>{"Songs/Broken.json=mended", "Songs/Drafts/c.json=Cedar - Ove",
                                             "Songs/a.json=Amber - Nils", "Songs/b.json=Neon Tide - Kaiyo Lane",
                                             "Songs/z.json=Zinc - Ro"}))
        << "the overlay's broken copy gives way to the shipped one; its good file wins";
    auto single = engine::Resources::Load<SongFields>("Songs/b");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->assetID, "Neon Tide - Kaiyo Lane");
  }
  // The overlay's b.json is asked for six times, twice in each pass, yet is reported once. The
  // source's Broken.json adds no line because the mended copy is used in its place.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Songs/b.json"), std::string::npos) << log.Errors()[0];
}

TEST_F(ResourcesTest, LoadAllUnitesRootsSortedByPathAndSkipsBadFiles) {
  LogCapture log;
  auto songs = engine::Resources::LoadAll<SongFields>("Songs");
  std::vector<std::string> ids;
  for (const auto& song : songs) ids.push_back(song.path + "=" + song.asset.assetID);
  // a.json exists in both roots but is listed once, with the source's content; z.json comes from
  // the generated root alone.
  EXPECT_EQ(ids, (std::vector<std::string>{"Songs/Drafts/c.json=Cedar - Ove", "Songs/a.json=Amber - Nils",
                                           "Songs/b.json=Neon Tide - Kaiyo Lane", "Songs/z.json=Zinc - Ro"}));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Songs/Broken.json"), std::string::npos);
  EXPECT_TRUE(engine::Resources::LoadAll<SongFields>("Nothing here").empty());

  // Passing false keeps to the folder itself. As text nothing is parsed, so Broken.json is listed
  // here although it was skipped as a record.
  auto topLevel = engine::Resources::LoadAll<engine::TextAsset>("Songs", false);
  ids.clear();
  for (const auto& song : topLevel) ids.push_back(song.path + " " + song.name);
  EXPECT_EQ(
      ids, (std::vector<std::string>{"Songs/Broken.json Broken", "Songs/a.json a", "Songs/b.json b", "Songs/z.json z"}))
      << "Drafts/ left out";
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnTheMainThreadFromPoll) {
  std::thread::id calledOn;
  int calls = 0;
  auto load = engine::Resources::LoadAsync<engine::TextAsset>("Music/Amber - Nils", [&](auto& done) {
    ++calls;
    calledOn = std::this_thread::get_id();
    EXPECT_TRUE(done.IsDone());
  });
  // Without a Poll the result never shows, however long the worker took.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(calls, 0);
  // PumpUntilDone polls from this thread, which is why the callback's thread id must equal the
  // test's own.
  ASSERT_TRUE(PumpUntilDone(load));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, std::this_thread::get_id());
  EXPECT_EQ(load->Progress(), 1.0f);
  ASSERT_TRUE(load->Result());
  EXPECT_EQ(load->Result()->text, "amber beat map");
  EXPECT_EQ(engine::BackgroundLoads::Pending(), 0);
}

TEST_F(ResourcesTest, AsyncLoadFailuresAndCancelsAreDelivered) {
  LogCapture log;
  auto missing = engine::Resources::LoadAsync<engine::TextAsset>("Music/Nobody - None");
  auto broken = engine::Resources::LoadAsync<nlohmann::json>("Songs/Broken");
  bool cancelledCalled = false;
  auto cancelled =
      engine::Resources::LoadAsync<engine::TextAsset>("Music/Amber - Nils", [&](auto&) { cancelledCalled = true; });
  // Cancelled before the first Poll, so the callback cannot have run yet. The load must still
  // become done, or the wait below would time out, but without calling back.
  cancelled->Cancel();
  ASSERT_TRUE(PumpUntilDone(missing));
  ASSERT_TRUE(PumpUntilDone(broken));
  ASSERT_TRUE(PumpUntilDone(cancelled));
  EXPECT_FALSE(missing->Result());
  EXPECT_FALSE(broken->Result());
  EXPECT_NE(broken->Error().find("Songs/Broken.json"), std::string::npos);
  EXPECT_FALSE(cancelledCalled);
  // A missing file is an ordinary empty result and is not logged; the broken one is logged and
  // also carries its error in the load.
  EXPECT_EQ(log.Errors().size(), 1u) << "only the broken file is worth a line";
}

}  // namespace
