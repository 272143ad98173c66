// The revive offer after a fall: the bar's stars, the countdown from 5 and its end, one answer a showing,
// and the way back into the run through the loading screen.
#include "RunScreensFixture.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "ui/loading/UILoading.h"

namespace runscreenstest {
namespace {

using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::UI::Endgame::UIEndgame;
using Ryzo::Scripts::UI::Endgame::UIRevive;
using Ryzo::Scripts::UI::Loading::UILoading;

class UIReviveTest : public RunScreensTest {
 protected:
  // Stops a run as ShowEnd does, but sends the revive event in place of the end event. The record
  // is written first because the offer takes its bar from it.
  void Fall(int score, float rank) {
    OpenRunScreen();
    StopRun(score, rank);
    Vel_Package::VelEventManager::EmitEvent(Vel_Package::EventID::Gameplay_OnReviveGameplay);
  }
  // Counts the bright star objects that are switched on, whatever their order.
  int LitStars() const {
    int lit = 0;
    for (const auto& star : revive->brightStars) lit += star->activeSelf() ? 1 : 0;
    return lit;
  }
};

TEST_F(UIReviveTest, TheBarLightsAStarAtEachThird) {
  struct Case {
    float rank;
    int lit;
  };
  // The first two stars light a little before the full third: 0.85 lights none, 0.9 lights one and
  // 1.95 lights two. The last one needs more, as 2.9 still shows two and 3.0 shows three.
  const Case cases[] = {{0.0f, 0}, {0.85f, 0}, {0.9f, 1}, {0.95f, 1}, {1.95f, 2}, {2.9f, 2}, {3.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    Fall(10, c.rank);
    ASSERT_TRUE(OnTop<UIRevive>());
    // Nothing is lit at the moment of opening; the stars come on while the bar fills, which 0.7 s
    // covers.
    EXPECT_EQ(LitStars(), 0);
    Run(0.7);
    EXPECT_EQ(LitStars(), c.lit);
    // The fill is the rank's share of three stars, so 1.95 ends at 0.65.
    EXPECT_NEAR(revive->scoreFill->fillAmount, c.rank / 3.0f, 1e-5);
    controller->PopAllScreen();
  }
}

TEST_F(UIReviveTest, TheCountdownShowsFiveThenEachSecondAndRunningOutOpensTheEndCard) {
  GamePref::SetCoinPlayer(0);
  Fall(80, 1.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"revive.offer 5"}));
  EXPECT_EQ(revive->timerText->text(), "5");
  std::vector<std::string> labels;
  // At most 305 frames, the five seconds and five frames to spare, and fewer if the offer closes
  // sooner.
  for (int frame = 0; frame < 60 * 5 + 5 && OnTop<UIRevive>(); ++frame) {
    Frames(1);
    // A label is kept only when it differs from the last one, so each second appears once however
    // many frames it lasts.
    if (labels.empty() || labels.back() != revive->timerText->text()) labels.push_back(revive->timerText->text());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  ASSERT_TRUE(OnTop<UIEndgame>());
  EXPECT_FALSE(revive->IsShow());
  EXPECT_EQ(GamePref::CoinPlayer(), 80) << "the end card pays as after the end button";
}

TEST_F(UIReviveTest, OneAnswerAShowing) {
  Fall(80, 1.0f);
  // The handlers are called directly, so the refusals must come from the screen's own state and
  // not from its buttons. The first answer ends the run, and both later ones have to be ignored.
  revive->OnEndButtonClick();
  revive->OnEndButtonClick();
  revive->OnReviveButtonClick();
  Run(6.0);  // the countdown must not answer again
  // The end card opens over the offer, which stays on the stack beneath it.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"BottomScreen", "UIGameplay", "UIRevive", "UIEndgame"}));
  EXPECT_EQ(Count(events, "endgame"), 1);
}

TEST_F(UIReviveTest, ReviveGoesBackToTheLoadingScreenKeepingTheRunsRecord) {
  struct Case {
    const char* name;
    bool loadingOnStack;
  };
  // A first run skipped the loading screen: the pop must stop at the bottom and push it.
  for (const Case c : {Case{"after the loading screen", true}, Case{"first run", false}}) {
    SCOPED_TRACE(c.name);
    if (c.loadingOnStack) Vel_Package::VelBaseUIController::PushScreen<UILoading>(true, true);
    Fall(80, 1.5f);
    Tap(revive->gameObject(), "reviveButton");
    // The other button is tapped after the answer was taken; had it counted, the end card would be
    // on the stack.
    Tap(revive->gameObject(), "endButton");
    EXPECT_EQ(Stack(), (std::vector<std::string>{"BottomScreen", "UILoading"}));
    // Unlike a replay, a revive keeps the score and the time, here StopRun's default of 12 s, so
    // the run can go on from them.
    EXPECT_EQ(GamePref::PlayingStatus().Score, 80);
    EXPECT_FLOAT_EQ(GamePref::PlayingStatus().CurrentTime, 12.0f);
    controller->PopAllScreen();
  }
}

}  // namespace
}  // namespace runscreenstest
