// The home screen as a player meets it: genre pages of song rows, a tap that previews a row's song, the
// preview toggle, Play into the loading screen, tabs and swipes that agree on the page, the coin count-up,
// the achievement badge and the map discs.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "achievement/AchievementManager.h"
#include "audio/SongInfo.h"
#include "engine/input/KeyCode.h"
#include "manager/MapType.h"
#include "scenes/menu/MenuFixture.h"
#include "toolkit/EventID.h"
#include "ui/home/KindButton.h"
#include "ui/home/KindScroll.h"
#include "ui/home/SongHome.h"
#include "ui/home/SongVerticalScroller.h"
#include "ui/home/UIHomeBackground.h"
#include "ui/home/UIHomeTop.h"
#include "ui/home/UIQuit.h"
#include "ui/loading/UILoading.h"
#include "audio/AudioOffset.h"
#include "engine/core/Time.h"
#include "ui/setting/UICalibration.h"
#include "ui/setting/UISetting.h"

namespace menutest {
namespace {

using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::UI::Home::KindScroll;
using Ryzo::Scripts::UI::Home::ScrollMusicKind;
using Ryzo::Scripts::UI::Home::SongHome;

class HomeScreenTest : public MenuTest {
 protected:
  void SetUp() override { StartGame(); }

  static KindScroll& Page(int page) { return *Bottom().KindMusicScrolls()[static_cast<std::size_t>(page)]; }
  static SongHome& Row(int page, int index) { return *Page(page).HomeSongs()[static_cast<std::size_t>(index)]; }
  // Empty when no song is chosen or the menu music is silent, so comparing it with an ID tests two
  // things at once: that music plays and that the chosen song is this one.
  static std::string PlayingID() {
    return GamePref::SongPlaying() && MenuSongPlaying() ? GamePref::SongPlaying()->AssetID() : std::string();
  }
  // Gives the page of the first toggle that is on, by its own page number rather than its place in
  // the list, or -1 when none is on.
  static int TabOn() {
    for (const auto& tab : Bottom().KindMusicButtons())
      if (tab->thisToggle->isOn()) return tab->IndexPage();
    return -1;
  }
  static int Background() { return Home().UIHomeBackground()->CurrentKindMusicIndex(); }
  // A built-in song's row on the All page, neither selected nor the one playing now.
  int OtherBuiltinRow() {
    const auto& rows = Page(0).HomeSongs();
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->SongInfo()->IsBuiltin() && !rows[i]->IsSelectedInScrollView() &&
          rows[i]->SongInfo()->AssetID() != GamePref::PlayingSongID())
        return static_cast<int>(i);
    // Callers must check for -1 before using the result as a row index.
    return -1;
  }
};

TEST_F(HomeScreenTest, EveryPageListsItsGenreInCatalogueOrder) {
  ASSERT_EQ(Bottom().KindMusicScrolls().size(), 4u);
  const auto& songs = SongList::SongInfos();
  std::size_t listed = 0;
  for (int page = 0; page < 4; ++page) {
    // Apart from All, a page's kind is one higher than the song kind it lists: a page of kind 2
    // takes the songs whose MusicKind is 1.
    const ScrollMusicKind kind = Page(page).scrollMusicKind;
    std::vector<std::string> expected;
    for (const auto& song : songs)
      if (kind == ScrollMusicKind::All || static_cast<int>(song->MusicKind()) == static_cast<int>(kind) - 1)
        expected.push_back(song->AssetID());
    std::vector<std::string> rows;
    for (const auto& row : Page(page).HomeSongs()) {
      // The size before the push is the row's place, so indexes must run 0, 1, 2 without a gap.
      EXPECT_EQ(row->Index(), static_cast<int>(rows.size()));
      EXPECT_EQ(row->gameObject().name(), "Song " + row->SongInfo()->SongName());
      rows.push_back(row->SongInfo()->AssetID());
    }
    EXPECT_EQ(rows, expected) << "page " << page;
    // Page 0 is left out of the sum, as it would count its songs a second time. Genre pages of 5,
    // 4 and 6 rows need a catalogue of 15 songs.
    if (page > 0) listed += rows.size();
  }
  EXPECT_EQ(listed, songs.size()) << "every song is on exactly one genre page";
}

TEST_F(HomeScreenTest, ARowTapGlidesItToTheCentreAndPreviewsItsSongAfterTheDelay) {
  ASSERT_TRUE(RunUntil([] { return MenuSongPlaying(); }, 10)) << "the home screen plays the current song";
  const int index = OtherBuiltinRow();
  ASSERT_GE(index, 0);
  SongHome& row = Row(0, index);
  // The ID is taken before the tap, so each later check is against the song that was tapped.
  const std::string id = row.SongInfo()->AssetID();
  Tap(*row.SelectSongButton());
  EXPECT_EQ(GamePref::PlayingSongID(), id) << "the tap chooses the song at once";
  // A quarter of a second is meant to fall inside the preview delay. If the delay is ever made
  // shorter than this, the next check fails.
  Seconds(0.25);
  EXPECT_NE(PlayingID(), id) << "not before the delay";
  ASSERT_TRUE(RunUntil([&] { return PlayingID() == id; }, 10));
  Seconds(0.5);
  EXPECT_EQ(Page(0).verticalScroller->FocusedElementIndex(), index);
  EXPECT_TRUE(row.IsSelectedInScrollView());
  EXPECT_TRUE(row.playDiscs.front()->activeSelf()) << "the playing row's record spins";
  EXPECT_EQ(GamePref::CurrentPlayingSongID(), id);
}

TEST_F(HomeScreenTest, ThePreviewButtonStartsTheSelectedSongAndStopsIt) {
  ASSERT_TRUE(RunUntil([] { return MenuSongPlaying(); }, 10));
  SongHome& row = Row(0, Page(0).verticalScroller->FocusedElementIndex());
  const std::string id = row.SongInfo()->AssetID();
  // If this song were already playing, the waits below would succeed without the button having
  // done anything.
  ASSERT_NE(PlayingID(), id) << "the home screen plays the song of the last run, not the first row's";
  Tap(*row.PreviewButton());
  Seconds(0.25);
  EXPECT_NE(PlayingID(), id);
  ASSERT_TRUE(RunUntil([&] { return PlayingID() == id; }, 10));
  Tap(*row.PreviewButton());
  ASSERT_TRUE(RunUntil([] { return !MenuSongPlaying(); }, 3));
  // Waits well beyond the quarter second checked above, so that a delayed start left pending by
  // the stop would show itself.
  Seconds(1.0);
  EXPECT_FALSE(MenuSongPlaying()) << "a stop starts nothing";
  EXPECT_FALSE(row.playDiscs.front()->activeSelf());
  Tap(*row.PreviewButton());
  EXPECT_TRUE(RunUntil([&] { return PlayingID() == id; }, 10));
  EXPECT_TRUE(row.playDiscs.front()->activeSelf());
}

TEST_F(HomeScreenTest, PlayOpensTheLoadingScreenOnceHoweverOftenItIsTapped) {
  SongHome& row = Row(0, Page(0).verticalScroller->FocusedElementIndex());
  Tap(*row.PlayButton());
  Tap(*row.PlayButton());
  Tap(*row.PlayButton(), 1);
  // Counts every time the screen was shown, so a second opening fails the test even if only one
  // loading screen is on top at the end.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "UILoading"), 1);
  EXPECT_EQ(GamePref::PlayingSongID(), row.SongInfo()->AssetID());
}

TEST_F(HomeScreenTest, TabsAndSwipesLandOnTheSamePageWithTheSameBackground) {
  auto& pager = *Bottom().MainScroll();
  const auto& tabs = Bottom().KindMusicButtons();
  ASSERT_EQ(tabs.size(), 4u);
  // Finds the tab by its page number, then gives the page 0.6 s to come to rest before anything is
  // read.
  auto tab = [&](int page) {
    for (const auto& button : tabs)
      if (button->IndexPage() == page) Tap(*button->thisToggle);
    Seconds(0.6);
  };
  // Read once before any paging, so every swipe uses the same screen positions wherever page 0 is
  // by then.
  const engine::Rect view = pager.GetPage(0)->WorldRect();
  auto swipe = [&](int direction) {
    const glm::vec2 middle = view.center();
    const float reach = view.width * 0.4f;
    // Direction +1 drags from right to left, which brings the next page. In a view 1000 wide the
    // drag runs from 400 right of the centre to 400 left of it; a reach of 0.4 keeps both ends
    // inside the view.
    Drag(middle + glm::vec2(reach * static_cast<float>(direction), 0.0f),
         middle - glm::vec2(reach * static_cast<float>(direction), 0.0f));
    Seconds(0.6);
  };
  // Pager, tabs, background and the bottom bar each report a page of their own, and a change that
  // updates only some of them fails here.
  auto expectPage = [&](int page, const char* how) {
    EXPECT_EQ(pager.currentPage(), page) << how;
    EXPECT_EQ(TabOn(), page) << how;
    EXPECT_EQ(Background(), page) << how;
    EXPECT_EQ(Bottom().CurrentKindMusicIndex(), page) << how;
  };

  tab(2);
  expectPage(2, "a tab");
  swipe(+1);
  expectPage(3, "a swipe to the next page");
  tab(2);
  expectPage(2, "the tab of the page left by the swipe brings it back");
  swipe(-1);
  expectPage(1, "a swipe back");
  tab(1);
  expectPage(1, "the tab of the page shown changes nothing");
}

TEST_F(HomeScreenTest, CoinsCountUpToTheNewBalanceAndRestartFromTheShownNumber) {
  auto& coins = *Home().UIHomeTop()->playerCoins;
  // Brings the counter to a known number first, so that the next change has a fixed start.
  GamePref::SetCoinPlayer(1200);
  Seconds(2.0);
  ASSERT_EQ(coins.text(), "1200");
  GamePref::SetCoinPlayer(1500);
  Seconds(0.8);
  // The label must be plain digits: std::stoi stops at the first other character, so "1,350" would
  // be read as 1.
  const int midway = std::stoi(coins.text());
  EXPECT_GT(midway, 1200);
  EXPECT_LT(midway, 1500);
  GamePref::SetCoinPlayer(1000);
  Frames(1);
  // One frame may move the number a little. If it stood at 1350, anything from 1310 to 1390
  // passes, while a jump to the old target 1500 or straight to 1000 does not.
  EXPECT_NEAR(std::stoi(coins.text()), midway, 40) << "a second change counts on from the number shown";
  Seconds(1.8);
  EXPECT_EQ(coins.text(), "1000");
}

TEST_F(HomeScreenTest, TheBadgeCountsAchievementsWaitingToBeCollected) {
  auto& top = *Home().UIHomeTop();
  EXPECT_FALSE(top.achieveNotice->activeSelf());
  auto& achieves = Ryzo::Scripts::Achievement::AchievementManager::Achieves();
  ASSERT_GE(achieves.size(), 3u);
  // Completing achievements through the list is followed by a direct call to OnAchievementUpdate,
  // which is what brings the badge up to date here.
  for (int i = 0; i < 3; ++i) achieves[static_cast<std::size_t>(i)].SetComplete(true);
  top.OnAchievementUpdate();
  EXPECT_TRUE(top.achieveNotice->activeSelf());
  EXPECT_EQ(top.achieveNoticeNumber->text(), "3");
}

TEST_F(HomeScreenTest, TheDiscOfTheNewThemeFadesInAndTheSameThemeTouchesNothing) {
  auto& top = *Home().UIHomeTop();
  auto discOn = [&](int map) {
    for (const auto& disc : top.mapDiscs)
      if (disc.mapTypeID == map) return disc.tweenDiscShowHide->mainTarget->gameObject().activeSelf();
    return false;
  };
  const int current = GamePref::PlayingMapID();
  EXPECT_TRUE(discOn(current));
  // The map ID plus one, wrapped by the number of discs, is used as a position in the list: with
  // three discs and ID 2, (2 + 1) % 3 gives the disc at 0.
  const int next = top.mapDiscs[(static_cast<std::size_t>(current) + 1) % top.mapDiscs.size()].mapTypeID;
  // std::any keeps the exact type it is given, so the value must go in as a MapType; an any_cast
  // to MapType would fail on a plain int.
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::UIHome_OnMapChange,
                                          std::any(static_cast<Ryzo::Scripts::Manager::MapType>(next)));
  Seconds(1.0);
  EXPECT_TRUE(discOn(next));
  Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::UIHome_OnMapChange,
                                          std::any(static_cast<Ryzo::Scripts::Manager::MapType>(next)));
  Seconds(1.0);
  EXPECT_TRUE(discOn(next));
}

TEST_F(HomeScreenTest, ArrowsEnterAndTheWheelDriveTheListAsTapsWould) {
  // Holds the key down for exactly one frame, then leaves 0.7 s for the list or pager to settle,
  // so each call stands for a single press.
  auto key = [&](int code) {
    engine::Input::state().KeyDown(code);
    app->Step(kFrame);
    engine::Input::state().KeyUp(code);
    Seconds(0.7);
  };
  auto& scroller = *Page(0).verticalScroller;
  key(engine::KeyCode::Down);
  key(engine::KeyCode::Down);
  EXPECT_EQ(scroller.FocusedElementIndex(), 2);
  key(engine::KeyCode::Up);
  EXPECT_EQ(scroller.FocusedElementIndex(), 1);
  // The focus is on row 1 here, so the first press reaches row 0 and the second has nowhere to go.
  key(engine::KeyCode::Up);
  key(engine::KeyCode::Up);
  EXPECT_EQ(scroller.FocusedElementIndex(), 0) << "the top row stops it";

  // The wheel over the list: a notch towards the player shows the next row.
  const engine::Rect list = Bottom().MainScroll()->GetPage(0)->WorldRect();
  // The pointer has to be over the list before the wheel turns.
  engine::Input::state().MouseMove(list.center());
  engine::Input::state().MouseScroll({0.0f, -1.0f});
  Seconds(0.7);
  EXPECT_EQ(scroller.FocusedElementIndex(), 1);

  key(engine::KeyCode::Right);
  EXPECT_EQ(Bottom().MainScroll()->currentPage(), 1);
  EXPECT_EQ(TabOn(), 1);
  EXPECT_EQ(Background(), 1);
  // The first press returns from page 1 to page 0, and the second must stop there instead of
  // wrapping round.
  key(engine::KeyCode::Left);
  key(engine::KeyCode::Left);
  EXPECT_EQ(Bottom().MainScroll()->currentPage(), 0);

  // Read before Return is pressed, while the list is still the one on screen. The focused row is
  // row 1, where the wheel left it.
  const std::string selected = Row(0, scroller.FocusedElementIndex()).SongInfo()->AssetID();
  key(engine::KeyCode::Return);
  key(engine::KeyCode::Return);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "UILoading"), 1);
  EXPECT_EQ(GamePref::PlayingSongID(), selected);
}

TEST_F(HomeScreenTest, EscapeClosesTheTopScreenAndOnTheHomeScreenAsksBeforeQuitting) {
  // One press for a single frame, then time for the screen change to finish; a check made sooner
  // could still find the old screen on top.
  auto escape = [&] {
    engine::Input::state().KeyDown(engine::KeyCode::Escape);
    app->Step(kFrame);
    engine::Input::state().KeyUp(engine::KeyCode::Escape);
    Seconds(0.7);
  };
  Tap(*Home().UIHomeTop()->settingButton);
  Seconds(0.7);
  ASSERT_TRUE(VelBaseUIController::IsScreenInTopStack<Ryzo::Scripts::UI::Setting::UISetting>());
  escape();
  EXPECT_TRUE(VelBaseUIController::IsScreenInTopStack<UIHome>());
  escape();
  ASSERT_TRUE(VelBaseUIController::IsScreenInTopStack<Ryzo::Scripts::UI::Home::UIQuit>());
  // Asking must not quit by itself: the request may be set only by the quit button, tapped at the
  // end of the test.
  EXPECT_FALSE(app->quitRequested());
  escape();
  EXPECT_TRUE(VelBaseUIController::IsScreenInTopStack<UIHome>()) << "Escape again is Stay";
  // The question was dismissed above, so it has to be opened again before its quit button can be
  // tapped.
  escape();
  Tap(*VelBaseUIController::GetScreen<Ryzo::Scripts::UI::Home::UIQuit>()->quitButton);
  EXPECT_TRUE(app->quitRequested());
}

// Space taps along, each 40 ms after its click on the simulated clock; Escape leaves the round unsaved.
TEST_F(HomeScreenTest, TheCalibrationTakesSpaceTapsAndEscapeLeavesTheOffsetAlone) {
  using Ryzo::Scripts::Audio::AudioOffset;
  using Ryzo::Scripts::UI::Setting::UICalibration;
  using Ryzo::Scripts::UI::Setting::UISetting;
  // A stored offset that differs from the 40 ms the taps will measure, so that an unwanted save
  // would be noticed.
  AudioOffset::SetMilliseconds(-20);
  std::vector<double> clicks;
  std::vector<std::pair<int, int>> measured;
  auto* calibration = VelBaseUIController::GetScreen<UICalibration>();
  // Heard while the screen lives, which is this test's menu.
  UICalibration::Clicked().AddListener(*calibration, [&](double at) { clicks.push_back(at); });
  UICalibration::Measured().AddListener(*calibration,
                                        [&](int offset, int spread) { measured.emplace_back(offset, spread); });
  Tap(*Home().UIHomeTop()->settingButton);
  Seconds(0.7);
  auto* setting = VelBaseUIController::GetScreen<UISetting>();
  EXPECT_EQ(setting->audioOffsetText->text(), "-20 ms");
  Tap(*setting->calibrateButton);
  Seconds(0.7);
  ASSERT_TRUE(VelBaseUIController::IsScreenInTopStack<UICalibration>());
  EXPECT_FALSE(calibration->saveButton->interactable());
  for (int tap = 0; tap < 16; ++tap) {
    // Counts the clicks heard so far, so the wait ends on a new click and not on one already
    // answered.
    const std::size_t known = clicks.size();
    ASSERT_TRUE(RunUntil([&] { return clicks.size() > known; }, 2)) << "no click";
    const double at = clicks.back() + 0.04;
    // Lets the clock reach the tap's time first, so the key press is not stamped ahead of the
    // current time.
    ASSERT_TRUE(RunUntil([&] { return engine::Time::realtimeSinceStartupAsDouble() >= at; }, 2));
    // The press carries its own time. Frames come in steps and rarely land exactly 40 ms after a
    // click, so without the stamp the measured delay would vary with the frame.
    engine::Input::state().KeyDown(engine::KeyCode::Space, at);
    app->Step(kFrame);
    engine::Input::state().KeyUp(engine::KeyCode::Space);
  }
  ASSERT_TRUE(RunUntil([&] { return !measured.empty(); }, 2));
  // Every tap is equally late, which gives an offset of 40 and a spread of 0. The stored -20 takes
  // no part: mixed in, it would give 20 or 60.
  EXPECT_EQ(measured.front(), std::make_pair(40, 0));
  EXPECT_TRUE(calibration->saveButton->interactable());
  EXPECT_NE(calibration->resultText->text().find("40 ms late"), std::string::npos) << calibration->resultText->text();
  engine::Input::state().KeyDown(engine::KeyCode::Escape);
  app->Step(kFrame);
  engine::Input::state().KeyUp(engine::KeyCode::Escape);
  Seconds(0.7);
  EXPECT_TRUE(VelBaseUIController::IsScreenInTopStack<UISetting>());
  // The result was ready and could have been saved, yet leaving with Escape must keep both the
  // stored value and the label in the settings at -20.
  EXPECT_EQ(AudioOffset::Milliseconds(), -20);
  EXPECT_EQ(setting->audioOffsetText->text(), "-20 ms");
}

}  // namespace
}  // namespace menutest
