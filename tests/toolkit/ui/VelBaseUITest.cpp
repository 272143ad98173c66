// One screen: its show and hide templates, the double-tap guard on the unscaled clock, the safe area, and
// shows and hides through tween groups that overlap.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Screen.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/ui/ScreenFixture.h"
#include "toolkit/ui/VelScreenEvents.h"

namespace screentest {
namespace {

using Vel_Package::VelBaseUIController;

// Steps frames over one screen, called directly or through the controller, and checks what its
// templates, click guard, panel fit and tween groups do. Home and Shop are made while the
// controller is still off, so a test can set their fields before Open starts everything. The
// derived fixture gives Shop its two fades and opens in its constructor, so its tests begin with
// Home already up. Screen size, safe area, time scale and running tweens are global, and the
// destructor puts them back for the next test.
class VelBaseUITest : public ScreenStackTest<> {
 protected:
  VelBaseUITest() : home(AddScreen<Home>("Home")), shop(AddScreen<Shop>("Shop")) {}
  ~VelBaseUITest() override {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    engine::Screen::ClearSafeArea();
    engine::Time::SetTimeScale(1.0f);
    engine::tween::TweenEngine::Main().KillAll();
  }

  // Frames of 1/60 s until `seconds` have passed.
  void Run(double seconds) {
    // Rounds to the nearest whole frame, so a product that lands a hair under a whole number does
    // not lose one: 0.25 s is 15 frames and 0.6 s is 36.
    for (int frames = static_cast<int>(std::lround(seconds * 60.0)); frames > 0; --frames) Step();
  }

  // Initialised before `shop`, so Home comes first under the controller and in uiScreens.
  Home& home;
  Shop& shop;
};

TEST_F(VelBaseUITest, TemplatesLogWhenDebuggingAndAnnounceTheScreenByClass) {
  shop.isDebug = true;
  Open(&home);
  std::vector<std::string> notices;
  Vel_Package::ScreenShown().AddListener(
      home, [&](std::string_view name) { notices.push_back("shown " + std::string(name)); });
  Vel_Package::ScreenHidden().AddListener(
      home, [&](std::string_view name) { notices.push_back("hidden " + std::string(name)); });
  // Drops whatever opening the controller logged, leaving only the lines from the calls below.
  log.Clear();

  shop.Show();
  shop.Show();  // already shown: no second log line
  shop.Hide();
  EXPECT_EQ(log.Texts(), (Journal{"Show Shop", "Hide Shop"}));
  // The notice goes out on every Show, the repeated one included, while the log line marks only
  // the change from hidden to shown.
  EXPECT_EQ(notices, (Journal{"shown Shop", "shown Shop", "hidden Shop"}));
  EXPECT_FALSE(shop.gameObject().activeSelf());
  EXPECT_FALSE(shop.IsShow());
}

TEST_F(VelBaseUITest, CanClickAcceptsOneClickPerGapOnTheUnscaledClock) {
  Open(&home);
  // Opening showed Home, and a show starts a gap, so time must pass before the first tap can be
  // accepted.
  Run(1.0);
  engine::Time::SetTimeScale(0.0f);  // a paused game still takes taps
  struct Tap {
    double after;  // seconds since the previous tap
    bool accepted;
  } taps[] = {{0.0, true}, {0.3, false}, {0.3, true}, {0.5, false}, {0.1, true}};
  // A refused tap does not restart the gap. After the tap at 0 s, the one at 0.3 s is refused and
  // the one at 0.6 s is accepted, since it counts from 0 s. The next is refused after 0.5 s and
  // accepted after 0.6 s.
  for (const Tap& tap : taps) {
    Run(tap.after);
    EXPECT_EQ(home.CanClick(), tap.accepted) << "tap " << tap.after << " s after the last";
  }

  home.Show();
  Run(0.4);
  EXPECT_FALSE(home.CanClick()) << "a show starts a gap too";
  Run(0.2);
  EXPECT_TRUE(home.CanClick());
}

TEST_F(VelBaseUITest, SafeAreaFitsThePanelAndFollowsScreenChanges) {
  engine::Screen::SetSize(1000, 2000);
  home.usingSafeArea = true;
  Open(&home);
  engine::RectTransform& panel = *home.panel;
  // With no safe area set, the whole screen counts as safe and the anchors span 0 to 1.
  EXPECT_EQ(panel.anchorMin(), glm::vec2(0.0f));
  EXPECT_EQ(panel.anchorMax(), glm::vec2(1.0f));

  // The rectangle is x, y, width and height in pixels: 100 / 2000 gives 0.05 at the bottom and
  // (100 + 1800) / 2000 gives 0.95 at the top.
  engine::Screen::SetSafeArea({0.0f, 100.0f, 1000.0f, 1800.0f});  // a notch and a home bar
  Step();
  EXPECT_EQ(panel.anchorMin(), glm::vec2(0.0f, 0.05f));
  EXPECT_EQ(panel.anchorMax(), glm::vec2(1.0f, 0.95f));

  // Only the width doubles, so the right edge moves to 1000 / 2000 = 0.5 and the vertical anchors
  // stay.
  engine::Screen::SetSize(2000, 2000);  // the same safe rectangle on a wider screen
  Step();
  EXPECT_EQ(panel.anchorMin(), glm::vec2(0.0f, 0.05f));
  EXPECT_EQ(panel.anchorMax(), glm::vec2(0.5f, 0.95f));

  // The left anchor would be -10 / 2000, so the whole fit is skipped; the top anchor stays at 0.95
  // and does not become 0.5.
  engine::Screen::SetSafeArea({-10.0f, 0.0f, 1000.0f, 1000.0f});
  Step();
  EXPECT_EQ(panel.anchorMax(), glm::vec2(0.5f, 0.95f)) << "a negative anchor leaves the panel as it was";
}

// Shop shows by fading its canvas group in and hides by fading it out, through two groups.
class TweenScreenTest : public VelBaseUITest {
 protected:
  TweenScreenTest() {
    engine::SceneObject& object = shop.gameObject();
    fadeIn = &Group(object, Vel_Package::GroupTween::Show);
    fadeOut = &Group(object, Vel_Package::GroupTween::Hide);
    shop.usingTweenShow = shop.usingTweenHide = true;
    shop.tweenShow = fadeIn;
    shop.tweenHide = fadeOut;
    // Comes last, so the groups are in place before any screen is shown.
    Open(&home);
  }

  Vel_Package::VelTweenControl& Group(engine::SceneObject& object, Vel_Package::GroupTween kind) {
    auto& fade = object.AddComponent<Vel_Package::VelTweenAlpha>();
    // Called before the assignments below, so that they have the last word.
    fade.Reset();
    fade.groupTween = kind;
    fade.to = 1.0f;
    fade.easeForward = engine::tween::Ease::Linear;
    auto& group = object.AddComponent<Vel_Package::VelTweenControl>();
    group.groupTween = kind;
    // Each group lists only its own fade. Both fades sit on one object and drive the same canvas
    // group, which is why overlapping passes matter.
    group.listTween = std::vector<engine::Ref<Vel_Package::VelTween>>{&fade};
    return group;
  }
  float Alpha() const { return shop.gameObject().GetComponent<engine::CanvasGroup>()->alpha; }

  Vel_Package::VelTweenControl* fadeIn = nullptr;
  Vel_Package::VelTweenControl* fadeOut = nullptr;
};

TEST_F(TweenScreenTest, HideFadesOutThenSwitchesTheScreenOff) {
  VelBaseUIController::PushScreen<Shop>(true, false);
  Run(0.6);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  VelBaseUIController::PopScreen(true, false);
  // The screen counts as hidden as soon as the pop is made, while its object stays on until the
  // fade has finished.
  EXPECT_FALSE(shop.IsShow());
  Run(0.25);
  EXPECT_TRUE(shop.gameObject().activeSelf());
  Run(0.35);
  EXPECT_FALSE(shop.gameObject().activeSelf());
}

TEST_F(TweenScreenTest, ShowDuringARunningHideKeepsTheScreenOn) {
  VelBaseUIController::PushScreen<Shop>(true, false);
  Run(0.6);
  VelBaseUIController::PopScreen(true, false);
  Run(0.25);
  VelBaseUIController::PushScreen<Shop>(true, false);  // back before the fade-out ended
  // Runs well past the moment the interrupted hide would have ended, so a leftover completion
  // would switch the screen off here.
  Run(1.0);
  EXPECT_TRUE(shop.IsShow());
  EXPECT_TRUE(shop.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(TweenScreenTest, HideDuringARunningShowFadesOutAlone) {
  VelBaseUIController::PushScreen<Shop>(true, false);
  Run(0.25);
  VelBaseUIController::PopScreen(true, false);
  Run(0.25);
  // Half of a 0.5 s fade that starts from full alpha, not from the level the broken-off fade-in
  // had reached.
  EXPECT_NEAR(Alpha(), 0.5f, 1e-3f) << "the stopped fade-in no longer writes";
  Run(0.5);
  EXPECT_FALSE(shop.gameObject().activeSelf());
}

}  // namespace
}  // namespace screentest
