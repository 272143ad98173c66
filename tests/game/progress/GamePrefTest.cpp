/*
 * Checks the stored player settings: defaults on first launch, events on change, the rating
 * prompt, the random theme and the choice of the playing song. The getters and setters are static
 * and work on the shared preferences, while creating a GamePref component performs the launch
 * work. Relaunch simulates a new start over the same stored values. Some state, such as the
 * selected song and the playing status, is static and survives between steps, so tests reset it
 * where it matters.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "audio/SongList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/PlatformRandom.h"
#include "engine/tween/TweenEngine.h"
#include "game/progress/ProgressFixture.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"

namespace {

using progresstest::ProgressTest;
using Ryzo::Scripts::Audio::SongDescription;
using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::Manager::MapType;
using Vel_Package::EventID;

class GamePrefTest : public ProgressTest {
 protected:
  GamePrefTest() {
    log.Listen({std::string(EventID::GamePref_OnFirstPlay), std::string(EventID::GamePref_OnPlayerRendererIDChange),
                std::string(EventID::GamePref_OnCoinPlayerChange)});
  }
  void CreateGamePref() { engine::SceneObject::Create("GamePref").AddComponent<GamePref>(); }
};

TEST_F(GamePrefTest, FirstLaunchWritesDefaultsAndAnnouncesThemOnceAcrossLaunches) {
  CreateGamePref();
  // The order is part of the check: first play, then the look, then the coins, each with its
  // default as the value.
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"GamePref_OnFirstPlay=True",
                                                    "GamePref_OnPlayerRendererIDChange=1",
                                                    "GamePref_OnCoinPlayerChange=0"}));
  auto& store = engine::PlayerPrefs::Shared();
  EXPECT_EQ(store.GetInt("GamePref firstplay"), 1);
  EXPECT_EQ(store.GetInt("GamePref playerrendererid"), 1);
  EXPECT_EQ(store.GetString("GamePref playingsongid"), "everybody move - leval polka");
  EXPECT_EQ(store.GetString("GamePref currentplayingsongid"), "everybody move - leval polka");
  EXPECT_TRUE(store.HasKey("PlayCountForRate"));
  EXPECT_TRUE(store.HasKey("RateTheGame"));

  // These values differ from the defaults, so a later launch that wrote defaults again would be
  // noticed. The log is cleared afterwards because the setters announce too.
  GamePref::SetFirstPlay(false);
  GamePref::SetCoinPlayer(250);
  GamePref::SetPlayingSongID("Rainy Tram - Lo Juniper");
  log.Clear();

  Relaunch();
  CreateGamePref();
  EXPECT_TRUE(log.Events().empty()) << "a later launch writes no default and emits nothing";
  EXPECT_FALSE(GamePref::FirstPlay());
  EXPECT_EQ(GamePref::CoinPlayer(), 250);
  EXPECT_EQ(GamePref::PlayingSongID(), "Rainy Tram - Lo Juniper");
}

TEST_F(GamePrefTest, EveryGetReadsTheStoreSoAnotherWriterIsSeenAtOnce) {
  // A second connection to the same file plays the other writer. A getter that kept its own copy
  // would miss these changes.
  engine::PlayerPrefs other(folder / "prefs.sqlite");
  other.SetInt("GamePref coinplayer", 77);
  EXPECT_EQ(GamePref::CoinPlayer(), 77);
  other.SetInt("GamePref firstplay", 2);
  EXPECT_FALSE(GamePref::FirstPlay()) << "only a stored 1 reads true";
  other.SetInt("GamePref firstplay", 1);
  EXPECT_TRUE(GamePref::FirstPlay());
}

TEST_F(GamePrefTest, SettingTheSameCoinValueStillWritesAndAnnounces) {
  // The first call makes 10 the current value; after the log is cleared, only the repeated call
  // can have produced the event.
  GamePref::SetCoinPlayer(10);
  log.Clear();
  GamePref::SetCoinPlayer(10);
  EXPECT_EQ(log.Events(), (std::vector<std::string>{"GamePref_OnCoinPlayerChange=10"}));
}

TEST_F(GamePrefTest, RatingPromptIsDueOnEveryFifthRunUntilRated) {
  struct Case {
    int rated;
    std::vector<bool> due;  // answers of successive calls
    int counterAfter;
  };
  // Unrated, the fifth and tenth calls answer true and each puts the counter back to 0, while
  // three calls leave it at 3. Once rated, no call is due and the counter does not move.
  const Case cases[] = {
      {0, {false, false, false, false, true, false, false, false, false, true}, 0},
      {0, {false, false, false}, 3},
      {1, {false, false, false, false, false, false}, 0},
  };
  for (const Case& c : cases) {
    GamePref::SetRateTheGame(c.rated);
    // The counter is stored, so it is reset or the previous row's calls would shift the fifth run.
    GamePref::SetPlayCountForRate(0);
    std::vector<bool> due;
    for (std::size_t i = 0; i < c.due.size(); ++i) due.push_back(GamePref::CheckShowRate());
    EXPECT_EQ(due, c.due) << "rated " << c.rated;
    EXPECT_EQ(GamePref::PlayCountForRate(), c.counterAfter) << "rated " << c.rated;
  }
}

TEST_F(GamePrefTest, CreationAppliesProcessDefaultsAndDrawsATheme) {
  log.Listen({std::string(EventID::UIHome_OnMapChange)}, false);
  CreateGamePref();
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_GE(engine::tween::TweenEngine::Main().Capacity(), 500);
  // The theme is announced last, after the first-launch defaults.
  EXPECT_EQ(log.Events().back(), "UIHome_OnMapChange");
  const int map = GamePref::PlayingMapID();
  EXPECT_TRUE(map >= 1 && map <= 3) << map;
  // A null locale only asks for the current setting. The "C" locale keeps the decimal separator a
  // point whatever the device's language.
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
}

TEST_F(GamePrefTest, RandomThemesCoverAllThreeEvenly) {
  // A fixed seed makes the draw repeatable.
  engine::PlatformRandom::Seed(7);
  int counts[4] = {};
  for (int i = 0; i < 3000; ++i) {
    GamePref::SetRandomMap();
    ++counts[GamePref::PlayingMapID()];
  }
  EXPECT_EQ(counts[0], 0) << "there is no theme 0";
  // 3000 draws over three themes average 1000 each with a standard deviation of about 26, so 150
  // is a wide margin that still exposes a clear bias.
  for (int map = 1; map <= 3; ++map) EXPECT_NEAR(counts[map], 1000, 150) << "Map" << map;
}

TEST_F(GamePrefTest, PlayingStatusResetsToItsInitialValuesAndStaysTheSameObject) {
  auto& status = GamePref::PlayingStatus();
  status = {.OnsetIndex = 41, .CurrentTime = 12.5f, .Score = 900, .Rank = 2, .ResetMapColor = false,
            .CurrentMapColor = 3};
  CreateGamePref();
  // The values are reset in place, so a reference taken before the launch stays valid.
  EXPECT_EQ(&GamePref::PlayingStatus(), &status);
  EXPECT_EQ(status.OnsetIndex, -1);
  // Fields are dirtied again to test Reset directly, apart from the reset that creation performs.
  status.Score = 5;
  status.ResetMapColor = false;
  status.Reset();
  EXPECT_EQ(status.OnsetIndex, -1);
  EXPECT_EQ(status.CurrentTime, 0);
  EXPECT_EQ(status.Score, 0);
  EXPECT_EQ(status.Rank, 0);
  EXPECT_TRUE(status.ResetMapColor);
  EXPECT_EQ(status.CurrentMapColor, 0);
}

TEST_F(GamePrefTest, SelectsThePlayingSongWhicheverOfCatalogueAndPrefsComesFirst) {
  engine::PlayerPrefs::Shared().SetString("GamePref playingsongid", "Skyline Sprint - Voltmere");
  SongDescription glass{.assetID = "Glass Horizon - Voltmere", .isBuiltin = true};
  SongDescription skyline{.assetID = "Skyline Sprint - Voltmere"};
  for (bool catalogueFirst : {true, false}) {
    // The selection is static and outlives a relaunch; without this, the second round would find
    // the song chosen in the first.
    GamePref::SetSongPlaying(nullptr);
    Relaunch();
    auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
    list.songDescriptions = {glass, skyline};
    if (catalogueFirst) list.Initialize();
    CreateGamePref();
    // With the catalogue ready, the song is selected during creation. Otherwise the selection
    // stays empty until the list is initialised and a frame has run.
    EXPECT_EQ(GamePref::SongPlaying() != nullptr, catalogueFirst);
    if (!catalogueFirst) list.Initialize();
    Step();
    ASSERT_TRUE(GamePref::SongPlaying()) << "catalogue first: " << catalogueFirst;
    EXPECT_EQ(GamePref::SongPlaying()->AssetID(), "Skyline Sprint - Voltmere");
  }
}

TEST_F(GamePrefTest, AnIdWithoutSongLeavesTheSelectionUnset) {
  GamePref::SetSongPlaying(nullptr);
  auto& list = engine::SceneObject::Create("SongList").AddComponent<SongList>();
  list.songDescriptions = {SongDescription{.assetID = "Glass Horizon - Voltmere", .isBuiltin = true}};
  list.Initialize();
  engine::PlayerPrefs::Shared().SetString("GamePref playingsongid", "Nobody - None");
  CreateGamePref();
  // The step gives a delayed selection its chance, so an empty result shows that the built-in song
  // is not used as a fallback.
  Step();
  EXPECT_FALSE(GamePref::SongPlaying());
}

}  // namespace
