// A tween group: its members in parallel, the target switched on first and off last, delays and events
// of the whole group, collecting members, and a new pass that replaces a running one.
#include <cmath>

#include "TweenComponentFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenControl.h"
#include "toolkit/tween/VelTweenScale.h"

namespace toolkit_test {
namespace {

using namespace Vel_Package;

// A panel that fades in half a second while its icon grows for a whole one.
class VelTweenControlTest : public TweenComponentTest {
 protected:
  // Members are initialised in the order of their declaration, and panel is taken from fade and
  // control from panel, so the declarations below must keep their order. The group and the fade
  // share the panel object, while the icon is its child.
  VelTweenControlTest()
      : fade(Make<VelTweenAlpha>("Panel")),
        panel(fade.gameObject()),
        grow(Make<VelTweenScale>("Icon")),
        control(panel.AddComponent<VelTweenControl>()) {
    fade.to = 1.0f;
    fade.duration = 0.5f;
    grow.to = glm::vec3(1.0f);
    grow.mainTarget->SetParent(&panel.transform());
    control.listTween = std::vector<engine::Ref<VelTween>>{&fade, &grow};
    // Forward and reverse passes both count in finished.
    control.finishedEventWhen = EventWhen::Both;
    control.onFinished.AddListener([this] { ++finished; });
  }

  float Alpha() const { return fade.canvasGroup->alpha; }
  float Scale() const { return grow.mainTarget->localScale().x; }

  VelTweenAlpha& fade;
  engine::SceneObject& panel;
  VelTweenScale& grow;
  VelTweenControl& control;
  int finished = 0;
};

// Both members start together, so the panel's fade is over at 0.5 s and the icon needs the full
// second. That gap is what shows the panel being switched off by the group's end and not by the
// first member to finish.
TEST_F(VelTweenControlTest, MembersRunTogetherTargetOnFirstAndOffAfterTheLast) {
  panel.SetActive(false);
  control.PlayForward();
  EXPECT_TRUE(panel.activeSelf()) << "switched on before any member starts";
  EXPECT_FLOAT_EQ(control.Duration(), 1.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-3f);
  Run(0.5);
  EXPECT_EQ(finished, 1);

  control.PlayReverse();
  // At 0.75 s the fade has been at its end for a quarter of a second while the icon still has as
  // long to go.
  Run(0.75);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(panel.activeSelf()) << "the icon is still shrinking";
  Run(0.3);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(control.Animating());
}

// The group lasts as long as its slowest member, counting delay and repeats, and the icon's 1.0 s
// is the lower bound. A delay of 0.75 plus 0.5 gives 1.25; a yoyo count is a way out and back, so
// two counts take 2 * 2 * 0.5 = 2.0.
TEST_F(VelTweenControlTest, DurationCountsMemberDelaysAndLoops) {
  struct Case {
    const char* name;
    float fadeDelay;
    Style fadeStyle;
    float expected;
  } cases[] = {
      {"longest member", 0.0f, Style::Once, 1.0f},
      {"member delay", 0.75f, Style::Once, 1.25f},
      {"two counts of yoyo", 0.0f, Style::LoopWithCount, 2.0f},
      {"endless", 0.0f, Style::Loop, INFINITY},
  };
  for (const Case& c : cases) {
    fade.delayWhen = DelayWhen::Both;
    fade.delay = c.fadeDelay;
    fade.styleForward = c.fadeStyle;
    // Set in each case, but it has an effect only with LoopWithCount: the Once cases still expect
    // a single pass.
    fade.loopCount = 2;
    control.PlayForward();
    EXPECT_FLOAT_EQ(control.Duration(), c.expected) << c.name;
    // Ends the pass without completing it, so that the next case starts with nothing running.
    control.Stop(false);
  }
}

TEST_F(VelTweenControlTest, GroupDelayComesOnTopOfMemberDelaysInItsDirections) {
  fade.delayWhen = DelayWhen::Both;
  fade.delay = 0.25f;
  control.delayWhen = DelayWhen::Reverse;
  control.delay = 0.5f;
  control.PlayForward();
  Run(0.5);
  // After 0.25 s of delay the fade has run 0.25 of its 0.5 s.
  EXPECT_NEAR(Alpha(), 0.5f, 1e-3f) << "forward: only the member's own delay";
  Run(0.5);

  control.PlayReverse();
  Run(0.7);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "reverse: 0.5 for the group, then 0.25 for the member";
  Run(0.25);
  // At 0.95 s the fade has run for 0.2 s after 0.75 s of delays, so 0.2 / 0.5 = 0.4 of it is gone.
  EXPECT_NEAR(Alpha(), 0.6f, 1e-3f);
}

TEST_F(VelTweenControlTest, GroupEventsAndAnimatingFollowTheWholeGroup) {
  control.startEventWhen = EventWhen::Reverse;
  int started = 0;
  control.onStart.AddListener([&] { ++started; });
  control.PlayForward();
  Step(kFrame);
  EXPECT_TRUE(control.Animating());
  EXPECT_EQ(started, 0);
  Run(0.6);
  EXPECT_TRUE(control.Animating()) << "the fade is over but not the group";
  Run(0.5);
  EXPECT_FALSE(control.Animating());

  control.PlayReverse();
  Step(kFrame);
  EXPECT_EQ(started, 1);
}

// A hide that is still running when the group is shown again must not switch the panel off later.
TEST_F(VelTweenControlTest, NewPassKillsTheRunningOneAndContinuesFromWhereItStands) {
  control.PlayForward();
  Run(1.0);
  // The first forward pass has raised the event already; the count restarts for the two passes
  // that follow.
  finished = 0;

  control.PlayReverse();
  Run(0.25);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-3f);
  control.PlayForward();
  EXPECT_NEAR(Alpha(), 0.5f, 1e-3f) << "no jump back to the start";
  // Long enough for the replaced hide to have ended too, had it survived, so a late switch-off or
  // a second event would show.
  Run(2.0);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(finished, 1) << "only the forward pass completed";
}

TEST_F(VelTweenControlTest, StopCompletingPlaysTheGroupToItsEnd) {
  control.PlayForward();
  Run(1.0);
  // A reverse pass is used because its end also switches the panel off, which lets the test see
  // that completing runs the end actions and not just the values.
  control.PlayReverse();
  Run(0.1);
  control.Stop(true);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(Scale(), 0.0f);
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(VelTweenControlTest, InactiveOrEmptyGroupDoesNothing) {
  // A pass that starts switches its target on first, so a panel that stays off shows that nothing
  // was played.
  panel.SetActive(false);
  control.isActive = false;
  control.PlayForward();
  EXPECT_FALSE(panel.activeSelf());

  control.isActive = true;
  control.ResetListTween();
  control.PlayForward();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(control.AllTweenSequence().IsActive());
}

TEST_F(VelTweenControlTest, ListNeverSetIsLoggedAtCreationAndTreatedAsEmpty) {
  // The fixture's own control was also created before its list was set, so its message has to be
  // cleared first.
  log.Clear();
  auto& bare = engine::CreateUIObject("Bare").gameObject().AddComponent<VelTweenControl>();
  // The text says that there is no tween in the list. Comparing the whole log also proves that it
  // is written just once.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Không có tween nào trong danh sách."});
  ASSERT_TRUE(bare.listTween.has_value());
  EXPECT_TRUE(bare.listTween->empty());
  EXPECT_EQ(bare.mainTarget.Get(), &bare.gameObject());
}

TEST_F(VelTweenControlTest, AddTweenFromChildrenTakesActiveMembersOfItsGroupByIndex) {
  // The wanted members are created out of order, so index and not hierarchy order must decide. The
  // others each fail one condition: Shown and Other belong to different groups, and Off has the
  // lowest index but is inactive.
  struct Member {
    const char* name;
    GroupTween group;
    int index;
    bool active;
  } members[] = {
      {"Third", GroupTween::Hide, 3, true},  {"First", GroupTween::Hide, 1, true},
      {"Shown", GroupTween::Show, 0, true},  {"Off", GroupTween::Hide, 0, false},
      {"Second", GroupTween::Hide, 2, true}, {"Other", GroupTween::Other, 2, true},
  };
  engine::RectTransform& root = engine::CreateUIObject("Root");
  auto& collector = root.gameObject().AddComponent<VelTweenControl>();
  collector.groupTween = GroupTween::Hide;
  for (const Member& m : members) {
    auto& tween = Make<VelTweenScale>(m.name);
    tween.mainTarget->SetParent(&root);
    tween.groupTween = m.group;
    tween.tweenIndex = m.index;
    tween.gameObject().SetActive(m.active);
  }
  collector.AddTweenFromChildren();
  std::vector<std::string> names;
  for (const auto& member : *collector.listTween) names.push_back(member->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Third"}));
}

}  // namespace
}  // namespace toolkit_test
