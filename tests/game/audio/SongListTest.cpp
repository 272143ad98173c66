#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "audio/SongList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/PlatformRandom.h"
#include "game/audio/CatalogueFixture.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"

namespace {

using audiotest::CatalogueTest;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::Manager::GamePref;

class SongListTest : public CatalogueTest {
 protected:
  SongList& List(std::vector<SongDescription> descriptions) {
    auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
    list.songDescriptions = std::move(descriptions);
    list.Initialize();
    return list;
  }
};

TEST_F(SongListTest, AvailabilityComesFromTheArchiveFilesUnlessBuiltIn) {
  WriteArchive("Lemon Daydream - Mira Vale - Demo", "demo archive");
  WriteArchive("Skyline Sprint - Voltmere", "full archive");
  struct Case {
    SongDescription description;
    bool full;
    bool demo;
  };
  const Case cases[] = {
      {{.assetID = "Glass Horizon - Voltmere", .isBuiltin = true}, true, true},
      {{.assetID = "Lemon Daydream - Mira Vale"}, false, true},
      {{.assetID = "Skyline Sprint - Voltmere"}, true, false},
      {{.assetID = "Nobody - None"}, false, false},
  };
  for (const Case& c : cases) {
    auto song = Song(c.description);
    EXPECT_EQ(song->IsFullSongAvailable(), c.full) << c.description.assetID;
    EXPECT_EQ(song->IsDemoAvailable(), c.demo) << c.description.assetID;
  }
}

TEST_F(SongListTest, PathsAndAddressesDeriveFromTheId) {
  SongList::SetContentBaseURL("http://127.0.0.1:9999/songs");
  List({{.assetID = "Skyline Sprint - Voltmere"}, {.assetID = "Glass Horizon - Voltmere", .isBuiltin = true}});
  SongList::SetContentBaseURL(std::string(SongList::kDefaultContentBaseURL));
  auto song = SongList::GetSongWithAssetID("Skyline Sprint - Voltmere");
  ASSERT_TRUE(song);
  EXPECT_EQ(song->AssetDemoID(), "Skyline Sprint - Voltmere - Demo");
  EXPECT_EQ(song->ResourceDataPathFullSong(), "Music/Skyline Sprint - Voltmere");
  EXPECT_EQ(song->ResourceDataPathDemo(), "Music/Skyline Sprint - Voltmere - Demo");
  EXPECT_EQ(song->ArchiveDataPathDemo(), (folder.Path() / "Music Game").string() + "/Skyline Sprint - Voltmere - Demo");
  EXPECT_EQ(song->URLPathFullSong(), "http://127.0.0.1:9999/songs/Skyline Sprint - Voltmere.txt");
  EXPECT_EQ(song->URLPathDemo(), "http://127.0.0.1:9999/songs/Skyline Sprint - Voltmere - Demo.txt");
  EXPECT_EQ(SongList::GetSongWithAssetID("Glass Horizon - Voltmere")->URLPathFullSong(), "")
      << "built-in songs are never downloaded";
}

TEST_F(SongListTest, FirstStartStoresTheSongKeysAndEveryFullSongReadsUnlocked) {
  log.Listen({"SongInfo_OnSetUnlockFullSong_ID:Rainy Tram - Lo Juniper"});
  auto song = Song({.assetID = "Rainy Tram - Lo Juniper", .isBuiltin = true});
  auto& store = engine::PlayerPrefs::Shared();
  EXPECT_EQ(store.GetInt("SongInfo unlockedfullsong Rainy Tram - Lo Juniper", -1), 0);
  EXPECT_EQ(store.GetInt("SongInfo bestscore Rainy Tram - Lo Juniper", -1), 0);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"SongInfo_OnSetUnlockFullSong_ID:Rainy Tram - Lo Juniper=False"}));
  EXPECT_TRUE(song->UnlockedFullSong());
  EXPECT_EQ(store.GetInt("SongInfo unlockedfullsong Rainy Tram - Lo Juniper"), 1);

  song->SetBestScore(420);
  log.Clear();
  auto again = Song({.assetID = "Rainy Tram - Lo Juniper", .isBuiltin = true});
  EXPECT_EQ(again->BestScore(), 420) << "a later start keeps what was stored";
  EXPECT_TRUE(log.Events().empty());
}

TEST_F(SongListTest, LookupFindsTheFirstExactIdOrNothing) {
  List({{.assetID = "Glass Horizon - Voltmere", .songName = "first", .isBuiltin = true},
        {.assetID = "Glass Horizon - Voltmere", .songName = "second", .isBuiltin = true}});
  EXPECT_EQ(SongList::GetSongWithAssetID("Glass Horizon - Voltmere")->SongName(), "first");
  EXPECT_FALSE(SongList::GetSongWithAssetID("glass horizon - voltmere"));
  EXPECT_FALSE(SongList::GetSongWithAssetID(""));
}

TEST_F(SongListTest, IdsThatCannotSafelyNameAFileAreLeftOutWithALogLine) {
  testing_storage::LogCapture capture;
  List({{.assetID = "Glass Horizon - Voltmere", .isBuiltin = true},
        {.assetID = "../../prefs"},
        {.assetID = "Sub/Song - X"},
        {.assetID = ".hidden"},
        {.assetID = ""},
        {.assetID = "Quote\" - X"},
        {.assetID = "Good_Name-2.0 - Band"}});
  std::vector<std::string> ids;
  for (const auto& song : SongList::SongInfos()) ids.push_back(song->AssetID());
  EXPECT_EQ(ids, (std::vector<std::string>{"Glass Horizon - Voltmere", "Good_Name-2.0 - Band"}));
  EXPECT_EQ(capture.Errors().size(), 5u);
}

TEST_F(SongListTest, RandomSongIsNeverThePlayingOneAndCoversTheOthers) {
  engine::PlatformRandom::Seed(11);
  List({{.assetID = "A - a", .isBuiltin = true}, {.assetID = "B - b", .isBuiltin = true},
        {.assetID = "C - c", .isBuiltin = true}});
  GamePref::SetPlayingSongID("B - b");
  std::map<std::string, int> drawn;
  for (int i = 0; i < 600; ++i) ++drawn[SongList::GetRandomSong()->AssetID()];
  EXPECT_EQ(drawn.count("B - b"), 0u);
  EXPECT_NEAR(drawn["A - a"], 300, 60);
  EXPECT_NEAR(drawn["C - c"], 300, 60);

  List({{.assetID = "B - b", .isBuiltin = true}});
  EXPECT_FALSE(SongList::GetRandomSong()) << "no other song: none, instead of drawing forever";
}

TEST_F(SongListTest, TheShippedCatalogueDescribesEverySongAndItsDefaultIsBuiltIn) {
  auto& list = List({});
  list.GetListSongDescriptions();
  list.Initialize();
  ASSERT_GE(SongList::SongInfos().size(), 2u);
  for (const auto& song : SongList::SongInfos()) {
    EXPECT_EQ(song->AssetID(), song->SongName() + " - " + song->Author());
    if (!song->IsBuiltin()) {
      EXPECT_EQ(song->URLPathFullSong(), std::string(SongList::kDefaultContentBaseURL) + song->AssetID() + ".txt");
    }
  }
  auto configs = nlohmann::json::parse(testing_storage::ReadFile(std::filesystem::path(PH_SOURCE_ASSETS) / "GamePrefConfigs.json"));
  auto defaultSong = SongList::GetSongWithAssetID(configs.at("playingSong").get<std::string>());
  ASSERT_TRUE(defaultSong);
  EXPECT_TRUE(defaultSong->IsBuiltin()) << "the first run starts without a download";
}

TEST(SongDescription, NamesComeFromTheResourceName) {
  SongDescription description;
  description.SetupBaseDescription("Neon Tidal - Kestrel Bloom");
  EXPECT_EQ(description.AssetID(), "Neon Tidal - Kestrel Bloom");
  EXPECT_EQ(description.SongName(), "Neon Tidal");
  EXPECT_EQ(description.Author(), "Kestrel Bloom");
}

}  // namespace
