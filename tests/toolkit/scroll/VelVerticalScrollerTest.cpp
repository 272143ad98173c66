// The centring list: layout, focus, scale, visuals, the pull onto the centre at any screen size and
// frame rate, and the glide that blocks input.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec2.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "ScrollerFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/tween/TweenEngine.h"

namespace toolkit_test {
namespace {

// Puts a centring list through real touch input on a headless screen and checks where the content
// comes to rest, which row has the focus, and when the UI stops taking taps. Each test builds its
// own ScrollerFixture, sets options such as startingIndex before Initialize, then steps frames and
// reads the state back. The order of touches matters: Drag leaves the finger down, and the pull
// towards a row starts only after Up. A second finger resting outside the list is used where the
// pull would disturb the value being checked.
constexpr float kRow = ScrollerFixture::kRow;

// Screen size, frame rate, and how far (in rows) the finger drags the list from row 2 before lifting.
using SettleCase = std::tuple<glm::ivec2, int, float>;
class VelVerticalScrollerSettle : public testing::TestWithParam<SettleCase> {};

TEST_P(VelVerticalScrollerSettle, AReleasedListSettlesOnTheNearestRowWithoutOvershoot) {
  const auto [size, fps, rows] = GetParam();
  ScrollerFixture f(size.x, size.y, fps, 8);
  f.scroller->startingIndex = 2;
  f.scroller->Initialize();
  f.Frame();
  // Drag spends its first 20 units on the threshold, so the list moves by the requested distance
  // only: with rows 0.7 it goes from 400 to 540.
  f.Drag(rows * kRow);
  const float released = f.y();
  ASSERT_NEAR(released, f.Focus(2) + rows * kRow, 1.0f);
  f.Run(0.25);  // the finger stays down: no pull
  EXPECT_EQ(f.y(), released);

  // The nearest row follows from rounding the dragged distance: 0.3 falls back to row 2, 0.7 goes
  // on to row 3 and -0.7 goes back to row 1.
  const int row = 2 + static_cast<int>(std::lround(rows));
  const float target = f.Focus(row);
  const float direction = target > released ? 1.0f : -1.0f;
  float gap = std::abs(target - released);
  // Lifts at the very point where Drag ended, so the release itself adds no movement.
  f.Up({0, 20 + rows * kRow});
  // Half a second of frames at any rate: 15 at 30 fps, 72 at 144 fps.
  for (int frame = 0; frame < fps / 2; ++frame) {
    // The distance still to go, signed so that it is positive before the target and negative past
    // it, whichever way the list travels. From 540 to 600 it starts at 60; from 460 back to 400 it
    // starts at 60 too.
    const float now = (target - f.y()) * direction;
    EXPECT_GE(now, -1e-3f) << "overshot at frame " << frame;
    EXPECT_LE(now, gap + 1e-3f) << "moved away at frame " << frame;
    gap = now;
    f.Frame();
  }
  EXPECT_NEAR(f.y(), target, 0.01f);
  EXPECT_EQ(f.scroller->FocusedElementIndex(), row);
  EXPECT_NEAR(f.Row(row).transform().localScale().y, 1.0f, 1e-3f);
}

// Test names may hold only letters, digits and underscores, so the drag is written in whole tenths
// with its sign as a word: -0.7 rows on the small screen at 30 fps becomes
// 540x960_30fps_drag_minus7tenths.
std::string SettleName(const testing::TestParamInfo<SettleCase>& info) {
  const auto [size, fps, rows] = info.param;
  const int tenths = static_cast<int>(std::lround(rows * 10));
  return std::to_string(size.x) + "x" + std::to_string(size.y) + "_" + std::to_string(fps) + "fps_" +
         (tenths < 0 ? "drag_minus" : "drag_plus") + std::to_string(std::abs(tenths)) + "tenths";
}

// Two screens, three frame rates and three drags give 18 cases.
INSTANTIATE_TEST_SUITE_P(ScreensAndFrameRates, VelVerticalScrollerSettle,
                         testing::Combine(testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                                          testing::Values(30, 60, 144), testing::Values(0.3f, 0.7f, -0.7f)),
                         SettleName);

// No frame is stepped here, so layout, focus and jump must all be complete when Initialize
// returns. With five rows, starting indices 5 and 7 are both clamped to 4.
TEST(VelVerticalScroller, LaysOutTheRowsAndJumpsToTheClampedStartingIndex) {
  const struct {
    int startingIndex;
    int focus;  // -1: no jump
  } cases[] = {{7, 4}, {5, 4}, {2, 2}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startingIndex);
    ScrollerFixture f(1080, 1920, 60, 5, 20.0f);
    // A place no row would put the list at: y shows whether a jump happened, and x must survive
    // it.
    f.content->SetAnchoredPosition({30, -500});
    f.scroller->startingIndex = c.startingIndex;
    f.scroller->Initialize();
    ASSERT_EQ(f.scroller->Elements().size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const auto& rect = static_cast<engine::RectTransform&>(f.Row(i).transform());
      EXPECT_EQ(rect.localPosition().y, -(kRow + 20.0f) * i - kRow / 2);
      EXPECT_EQ(rect.rect().size(), glm::vec2(600, kRow));
    }
    EXPECT_FLOAT_EQ(f.scroller->elementShrinkage.y, 100.0f / 1920.0f);
    EXPECT_EQ(f.scroller->FocusedElementIndex(), c.focus);
    // The gaps count in the focus position: row 4 sits at 200 * 4 + 20 * 3 = 860, row 2 at 420.
    EXPECT_EQ(f.y(), c.focus < 0 ? -500.0f : f.Focus(c.focus));
    EXPECT_EQ(f.content->anchoredPosition().x, 30.0f);
  }
}

TEST(VelVerticalScroller, OfTwoRowsAsCloseToTheCentreTheLaterIsFocused) {
  ScrollerFixture f(1080, 1920, 60, 4);
  f.scroller->Initialize();
  // The content is at 300, exactly 100 from the places of row 1 (200) and row 2 (400).
  f.content->SetAnchoredPosition({0, kRow * 1.5f});            // the centre line halfway between rows 1 and 2
  engine::Input::state().FingerDown(3, f.Pixels({400, 900}));  // a finger elsewhere keeps the pull off
  f.Frame();
  EXPECT_EQ(f.scroller->FocusedElementIndex(), 2);
}

TEST(VelVerticalScroller, VisualsShowOneRowAboveTheFocusAndSomeBelow) {
  const struct {
    int focus;
    // One row above and up to four below, cut off at the ends of the list: focus 3 shows 2 to 7,
    // focus 9 only 8 and 9.
    std::vector<int> shown;
  } cases[] = {{0, {0, 1, 2, 3, 4}}, {3, {2, 3, 4, 5, 6, 7}}, {9, {8, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    ScrollerFixture f(1080, 1920, 60, 10);
    f.scroller->startingIndex = c.focus;
    f.scroller->Initialize();
    f.Frame();
    ASSERT_EQ(f.scroller->FocusedElementIndex(), c.focus);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(f.VisualsOn(i), std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end()) << "row " << i;
  }
}

TEST(VelVerticalScroller, RowsShrinkWithTheirDistanceDownToTheMinimum) {
  ScrollerFixture f(1080, 1920, 60, 4);
  f.scroller->minScale = {0.05f, 0.15f};
  f.scroller->startingIndex = 1;
  f.scroller->Initialize();
  f.Frame();
  // Row 0 is one row (200 pixels on this screen) from the centre: 1 / (100 / 1920 * 200 + 1).
  const float expected = 1.0f / (100.0f / 1920.0f * 200.0f + 1.0f);
  // About 0.088, which is above the x minimum of 0.05 but below the y minimum of 0.15, so only y
  // is clamped. Each axis has its own limit.
  EXPECT_NEAR(f.Row(0).transform().localScale().x, expected, 1e-4f);
  EXPECT_NEAR(f.Row(0).transform().localScale().y, 0.15f, 1e-6f);
  EXPECT_EQ(f.Row(1).transform().localScale(), glm::vec3(1.0f));
  // Two rows away the formula gives about 0.046, below both minimums; z is left at 1.
  EXPECT_EQ(f.Row(3).transform().localScale(), glm::vec3(0.05f, 0.15f, 1.0f));
}

TEST(VelVerticalScroller, RaisesTheFocusChangeOnlyWhenAskedTo) {
  for (bool using_ : {true, false}) {
    SCOPED_TRACE(using_);
    ScrollerFixture f(540, 960, 60, 6);
    std::vector<int> raised;
    // Added before Initialize so that the very first focus, row 0, is recorded as well.
    f.scroller->OnFocusChanged.AddListener([&](int index) { raised.push_back(index); });
    f.scroller->usingOnFocusChangedEvent = using_;
    f.scroller->Initialize();
    f.Frame();
    // Twelve steps of about 37 units, far less than a row, so the focus cannot skip row 1. The
    // list ends at 440 and settles back to 400 without a further event, as row 2 keeps the focus.
    f.Drag(2.2f * kRow, 12);
    f.Up({0, 20 + 2.2f * kRow});
    f.Run(0.5);
    EXPECT_EQ(raised, using_ ? std::vector<int>({0, 1, 2}) : std::vector<int>());
  }
}

TEST(VelVerticalScroller, MomentumStopsPastEitherEndWhenAskedTo) {
  // Eight rows have their focus places from 0 to 1400, so -300 and 1700 lie past the ends and 400
  // lies inside.
  const struct {
    bool stop;
    float contentY;  // where the list is pushed
    bool stopped;
  } cases[] = {
      {true, -300.0f, true}, {true, 7 * kRow + 300.0f, true}, {true, 2 * kRow, false}, {false, -300.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentY);
    ScrollerFixture f(1080, 1920, 60, 8);
    f.scroller->stopMomentumOnEnd = c.stop;
    f.scroller->Initialize();
    engine::Input::state().FingerDown(3, f.Pixels({400, 900}));  // held elsewhere: no pull, no press on the list
    f.Frame();
    f.content->SetAnchoredPosition({0, c.contentY});
    f.scroll->SetVelocity({0, 400});
    f.Frame();
    EXPECT_EQ(f.scroll->velocity().y == 0.0f, c.stopped);
  }
}

class VelVerticalScrollerGlide : public testing::Test {
 protected:
  VelVerticalScrollerGlide() : f(540, 960, 60, 8) {
    f.scroller->startingIndex = 2;
    f.scroller->Initialize();
    f.Frame();
  }
  // A glide blocks input by switching the event system off, so its state tells whether taps can
  // get through.
  bool InputOn() const { return f.events->isActiveAndEnabled(); }

  ScrollerFixture f;
};

TEST_F(VelVerticalScrollerGlide, GlidesInHalfASecondWhileButtonsIgnoreTaps) {
  // Off its row's place: the glide still starts from the place of the row in focus.
  f.content->SetAnchoredPosition({0, f.Focus(2) + 30});
  f.scroller->SnapSlowly(5);
  f.Frame();
  EXPECT_FALSE(InputOn());
  EXPECT_TRUE(f.scroller->IsSnapping());
  // One frame of 1/60 s is 1/30 of the half-second glide. The expected place is eased from 400,
  // the place of row 2, and not from the 430 the content was moved to.
  const float eased = engine::tween::EvaluateEase(engine::tween::TweenEngine::Main().DefaultEase(), 1.0f / 30.0f);
  EXPECT_NEAR(f.y(), f.Focus(2) + (f.Focus(5) - f.Focus(2)) * eased, 0.01f);
  // The tap takes two frames, so it falls well inside the 30 frames of the glide. The same tap is
  // repeated after the end to prove that the button does react.
  f.Tap({0, 850});
  EXPECT_EQ(f.clicks, 0);
  f.Run(0.5);
  EXPECT_NEAR(f.y(), f.Focus(5), 1e-3f);
  EXPECT_EQ(f.scroller->FocusedElementIndex(), 5);
  EXPECT_FALSE(f.scroller->IsSnapping());
  EXPECT_TRUE(InputOn());
  f.Tap({0, 850});
  EXPECT_EQ(f.clicks, 1);
}

TEST_F(VelVerticalScrollerGlide, ANewerGlideKeepsInputOffUntilItCompletes) {
  f.scroller->SnapSlowly(5);
  f.Run(0.25);
  f.scroller->SnapSlowly(0);  // from the row in focus now
  ASSERT_FALSE(InputOn()) << "not even until the newer glide starts";
  // The first glide would have ended 15 frames into this loop; its end must not switch input on
  // while the newer one, 30 frames long, still runs.
  for (int frame = 0; frame < 29; ++frame) {
    f.Frame();
    ASSERT_FALSE(InputOn()) << "frame " << frame;
  }
  f.Run(0.1);
  EXPECT_NEAR(f.y(), f.Focus(0), 1e-3f);
  EXPECT_TRUE(InputOn());
}

TEST(VelVerticalScroller, AGlideThatDiesUnfinishedSwitchesInputBackOn) {
  const struct {
    const char* name;
    void (*end)(ScrollerFixture&);
    bool scrollerAlive;
  } cases[] = {
      {"every tween killed", [](ScrollerFixture&) { engine::tween::TweenEngine::Main().KillAll(); }, true},
      {"scroller destroyed", [](ScrollerFixture& s) { engine::Destroy(*s.scroller); }, false},
      {"list destroyed", [](ScrollerFixture& s) { engine::Destroy(s.scroll->gameObject()); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollerFixture s(540, 960, 60, 8);
    s.scroller->startingIndex = 2;
    s.scroller->Initialize();
    s.Frame();
    s.scroller->SnapSlowly(6);
    s.Run(0.2);
    ASSERT_FALSE(s.events->isActiveAndEnabled());
    // This reference turns false once the component is destroyed, whereas the fixture's raw
    // pointer would dangle.
    engine::Ref<Vel_Package::VelVerticalScroller> scroller(*s.scroller);
    c.end(s);
    s.Run(0.1);
    EXPECT_TRUE(s.events->isActiveAndEnabled());
    s.Tap({0, 850});
    EXPECT_EQ(s.clicks, 1);
    ASSERT_EQ(static_cast<bool>(scroller), c.scrollerAlive);
    // Destroying the list takes the content, its child, along, so y() and the scroller may be read
    // only in the surviving case.
    if (c.scrollerAlive) {
      EXPECT_FALSE(scroller->IsSnapping());
      s.Run(0.5);  // the pull took over where the glide stopped
      // The row depends on how far the easing had got after 0.2 s, so the scroller is asked for
      // it.
      EXPECT_NEAR(s.y(), s.Focus(scroller->FocusedElementIndex()), 0.01f);
    }
  }
}

}  // namespace
}  // namespace toolkit_test
