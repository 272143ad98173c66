// The steering input: relative control, clamping, smoothing, finger hand-over and the platform feed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "gameplay/console/SteeringArea.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "game/run/RunFixture.h"

namespace runtest {
namespace {

using Ryzo::Scripts::Gameplay::Console::SteeringArea;
using Ryzo::Scripts::Gameplay::Console::SwipeConsoleController;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kWidth = kScreenWidth;  // a finger at x moves the target by (dx / 1000) * 2 * 1.5

class SteeringTest : public RunFixture {
 protected:
  SteeringTest() {
    swipe.OnPositionChanged = [this](float x) { reports.push_back(x); };
    app.Step(kFrame);  // Start installs the finger handler
  }
  glm::vec2 At(float x) { return {x, 500}; }
  auto& Touches() { return swipe.Controller(); }

  SwipeConsoleController& swipe = AddChild<SwipeConsoleController>("Swipe", false);
  std::vector<float> reports;
};

TEST_F(SteeringTest, NothingIsReportedBeforeTheFirstFingerThenEveryFrame) {
  swipe.SmoothStep(1.0f / 60);
  EXPECT_THAT(reports, IsEmpty());
  EXPECT_TRUE(std::isnan(swipe.ConsolePosition()));

  Touches().RegisterNewTouch(3, At(500));  // a finger that does not move still starts the reports
  swipe.SmoothStep(1.0f / 60);
  swipe.SmoothStep(1.0f / 60);
  EXPECT_THAT(reports, ElementsAre(0.0f, 0.0f));
}

TEST_F(SteeringTest, TravelMovesTheTargetRelativelyAndClampsWithoutStoringOvershoot) {
  Touches().RegisterNewTouch(1, At(800));  // where the finger goes down does not matter
  Touches().Dragging(1, At(900));
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.3f);
  Touches().Dragging(1, At(1100));  // 0.3 + 0.6 would pass the limit
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.7f);
  EXPECT_FLOAT_EQ(swipe.CurrentPosition(), 0.9f);
  Touches().Dragging(1, At(1000));  // back at once, no stored overshoot
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.4f);
  Touches().Dragging(1, At(0));
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), -0.7f);
}

TEST_F(SteeringTest, ADragAcrossTheSameShareOfTheScreenSteersAlikeInAnyWindowSize) {
  for (const int width : {540, 1080, 2160}) {
    engine::Screen::SetSize(width, width * 16 / 9);
    Touches().RegisterNewTouch(1, At(width * 0.5f));
    Touches().Dragging(1, At(width * 0.6f));  // a tenth of the width: 0.2 units, times 1.5
    EXPECT_NEAR(swipe.ConsolePosition(), 0.3f, 1e-6) << width << " pixels wide";
    Touches().Dragging(1, At(width * 0.5f));
    Touches().TouchEnd(1, At(width * 0.5f));
  }
}

TEST_F(SteeringTest, SecondFingerTakesOverWithoutAJump) {
  Touches().RegisterNewTouch(1, At(500));
  Touches().Dragging(1, At(550));  // +0.15
  Touches().RegisterNewTouch(2, At(100));
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.15f);
  Touches().Dragging(1, At(900));  // the old finger no longer steers
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.15f);
  Touches().Dragging(2, At(150));  // the new one counts from where it went down
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.3f);
  EXPECT_TRUE(swipe.IsDragging());
}

TEST_F(SteeringTest, LiftingKeepsTheTargetAndTheLastStretchCounts) {
  Touches().RegisterNewTouch(1, At(500));
  Touches().Dragging(1, At(520));
  Touches().TouchEnd(1, At(540));  // the release position counts
  EXPECT_NEAR(swipe.ConsolePosition(), 0.12f, 1e-6);
  EXPECT_FALSE(swipe.IsDragging());
  for (int i = 0; i < 60; ++i) swipe.SmoothStep(1.0f / 60);
  EXPECT_NEAR(reports.back(), 0.12f, 1e-6);
}

TEST_F(SteeringTest, FingerWithAStillRegisteredIdEndsTheOldRecordFirst) {
  Touches().RegisterNewTouch(1, At(500));
  Touches().Dragging(1, At(600));
  Touches().RegisterNewTouch(1, At(700));  // the old record ends at the new position: +0.3
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.6f);
  EXPECT_EQ(Touches().Touches().size(), 1u);
  Touches().Dragging(1, At(650));
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.45f);
}

TEST_F(SteeringTest, EachFrameClosesTheSameShareOfTheGapAtAnyFrameRate) {
  const float keep = (1 + 2 / 1.75f) / (1 + 2 / 1.75f + 0.48f * std::pow(2 / 1.75f, 2.0f) +
                                        0.235f * std::pow(2 / 1.75f, 3.0f));
  EXPECT_NEAR(keep, 0.6867f, 1e-4);
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    reports.clear();
    Touches().ReleaseAllTouch();
    Touches().RegisterNewTouch(1, At(500));
    Touches().Dragging(1, At(500 + (0.5f - swipe.ConsolePosition()) / 3 * kWidth));  // target 0.5
    const float before = swipe.XPosition();
    swipe.SmoothStep(dt);
    swipe.SmoothStep(dt);
    EXPECT_NEAR(0.5f - reports[1], (0.5f - before) * keep * keep, 1e-5) << dt;
  }
}

TEST_F(SteeringTest, DisablingEndsEveryFingerAtItsLastPosition) {
  Touches().RegisterNewTouch(1, At(500));
  Touches().Dragging(1, At(560));
  swipe.SetEnabled(false);
  EXPECT_THAT(Touches().Touches(), IsEmpty());
  EXPECT_FALSE(swipe.IsDragging());
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.18f);
}

// Through the platform's touches: the first frames are ignored, and with the event trigger on, a finger
// that went down outside the run's play area is ignored for its whole life.
class PlatformFeedTest : public RunFixture {
 protected:
  SwipeConsoleController& Make(bool useEventTrigger) {
    return AddChild<SwipeConsoleController>("Swipe", useEventTrigger);
  }
  engine::InputState& input() { return engine::Input::state(); }
};

TEST_F(PlatformFeedTest, TheFirstTwoFramesIgnoreInput) {
  auto& swipe = Make(false);
  input().FingerDown(0, {500, 10});
  app.Step(kFrame);
  input().FingerMove(0, {600, 10});
  app.Step(kFrame);
  EXPECT_TRUE(std::isnan(swipe.ConsolePosition()));
  input().FingerUp(0, {600, 10});
  app.Step(kFrame);
  input().FingerDown(1, {500, 10});
  app.Step(kFrame);
  input().FingerMove(1, {600, 10});
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.3f);
}

// The run's play area under a card that covers the right half of a 1000-pixel-wide screen: only presses
// the dispatcher hands to the area start steering, each for its whole life.
class PlayAreaTest : public PlatformFeedTest {
 protected:
  PlayAreaTest() {
    engine::RectTransform& canvasRect = engine::CreateUIObject("Canvas");
    canvasRect.gameObject().AddComponent<engine::Canvas>();
    engine::SceneObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    engine::RectTransform& area = engine::CreateUIObject("Play Area", &canvasRect);
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    area.gameObject().AddComponent<engine::UIImage>().color = engine::Color::Clear();
    area.gameObject().AddComponent<SteeringArea>();
    card = &engine::CreateUIObject("Card", &canvasRect);
    card->SetAnchors({0.5f, 0}, {1, 1});
    card->SetSizeDelta({0, 0});
    card->gameObject().AddComponent<engine::UIImage>();
  }
  engine::RectTransform* card = nullptr;
};

TEST_F(PlayAreaTest, OnlyPressesOnThePlayAreaSteerAndForTheirWholeLife) {
  auto& swipe = Make(true);
  app.Step(kFrame);
  app.Step(kFrame);
  input().FingerDown(0, {700, 10});  // on the card
  app.Step(kFrame);
  input().FingerMove(0, {300, 10});  // over the area now, still the card's press
  app.Step(kFrame);
  EXPECT_TRUE(std::isnan(swipe.ConsolePosition()));
  input().FingerDown(1, {300, 10});  // on the area, while the card's finger stays down
  app.Step(kFrame);
  input().FingerMove(1, {350, 10});
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.15f);
  input().FingerMove(0, {100, 10});  // the card's finger never steers
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.15f);
}

TEST_F(PlayAreaTest, TheMouseSteersOnlyFromThePlayArea) {
  auto& swipe = Make(true);
  app.Step(kFrame);
  app.Step(kFrame);
  input().MouseMove({700, 10});
  input().MouseButtonDown(0);
  app.Step(kFrame);
  input().MouseMove({300, 10});
  app.Step(kFrame);
  input().MouseButtonUp(0);
  app.Step(kFrame);
  EXPECT_TRUE(std::isnan(swipe.ConsolePosition()));
  input().MouseButtonDown(0);
  app.Step(kFrame);
  input().MouseMove({400, 10});
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.3f);
}

TEST_F(PlatformFeedTest, WithoutAPlayAreaOnScreenEveryPressSteers) {
  auto& swipe = Make(true);  // no run HUD: tools and headless runs
  app.Step(kFrame);
  app.Step(kFrame);
  input().FingerDown(5, {700, 10});
  app.Step(kFrame);
  input().FingerMove(5, {750, 10});
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.15f);
}

TEST_F(PlatformFeedTest, LosingFocusMidDragNeverMakesTheNextPressJump) {
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    auto& swipe = Make(false);
    app.Step(kFrame);
    app.Step(kFrame);
    auto down = [&](float x) {
      if (mouse) {
        input().MouseMove({x, 10});
        input().MouseButtonDown(0);
      } else {
        input().FingerDown(3, {x, 10});
      }
    };
    auto move = [&](float x) { mouse ? input().MouseMove({x, 10}) : input().FingerMove(3, {x, 10}); };
    down(500);
    app.Step(kFrame);
    move(550);  // +0.15
    app.Step(kFrame);
    app.SetPaused(true);  // held while the window loses focus; the release never comes
    app.SetPaused(false);
    app.Step(kFrame);
    down(900);  // far from where the last press stood
    app.Step(kFrame);
    move(950);  // +0.15 more, and no jump of 350 pixels
    app.Step(kFrame);
    EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.3f);
    if (mouse) input().MouseButtonUp(0);
    else input().FingerUp(3, {950, 10});
    app.Step(kFrame);
    engine::DestroyImmediate(swipe.gameObject());
  }
}

TEST_F(PlatformFeedTest, TheMouseStandsInWhenNoFingerIsDown) {
  auto& swipe = Make(false);
  app.Step(kFrame);
  app.Step(kFrame);
  input().MouseMove({500, 10});
  input().MouseButtonDown(0);
  app.Step(kFrame);
  input().MouseMove({600, 10});
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(swipe.ConsolePosition(), 0.3f);
  input().MouseButtonUp(0);
  app.Step(kFrame);
  EXPECT_FALSE(swipe.IsDragging());
}

}  // namespace
}  // namespace runtest
