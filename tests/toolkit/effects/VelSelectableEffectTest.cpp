// Press, release and held events of a pointer on a UI element, driven through the real input path.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UIFixture.h"
#include "toolkit/effects/VelSelectableEffect.h"

namespace {

using engine::Input;
using engine::PointerButton;
using Vel_Package::VelSelectableEffect;

// One image with the effect on it, whose three events each append the reported button to a vector,
// so that a test can compare both the number of events and their buttons.
class VelSelectableEffectTest : public uitest::UIFixture {
 protected:
  VelSelectableEffectTest() {
    effect = &ImageAt("button", {0, 0}, {200, 200}).gameObject().AddComponent<VelSelectableEffect>();
    effect->OnButtonPress.AddListener([this](PointerButton b) { presses.push_back(b); });
    effect->OnButtonRelease.AddListener([this](PointerButton b) { releases.push_back(b); });
    effect->OnButtonHeld.AddListener([this](PointerButton b) { held.push_back(b); });
  }
  int HeldCount() const { return static_cast<int>(held.size()); }

  VelSelectableEffect* effect = nullptr;
  std::vector<PointerButton> presses, releases, held;
};

TEST_F(VelSelectableEffectTest, EachEventComesOnlyWhenSwitchedOnWithThePointersButton) {
  struct Case {
    bool press, release;
    int mouseButton;
    PointerButton expected;
  };
  for (const Case c : {Case{true, true, 1, PointerButton::Right}, Case{true, false, 2, PointerButton::Middle},
                       Case{false, true, 0, PointerButton::Left}, Case{false, false, 0, PointerButton::Left}}) {
    SCOPED_TRACE(c.mouseButton);
    // The fixture lives through the whole loop, so the lists are emptied for each case. held is
    // left to grow, which lets the check after the loop cover all four cases.
    presses.clear();
    releases.clear();
    effect->usingPressEvent = c.press;
    effect->usingReleaseEvent = c.release;
    Input::state().MouseMove(Screen({0, 0}));
    Input::state().MouseButtonDown(c.mouseButton);
    // Press and release each get a frame of their own, so the two changes are not folded into one
    // update.
    Frame();
    Input::state().MouseButtonUp(c.mouseButton);
    Frame();
    EXPECT_EQ(presses, c.press ? std::vector{c.expected} : std::vector<PointerButton>{});
    EXPECT_EQ(releases, c.release ? std::vector{c.expected} : std::vector<PointerButton>{});
  }
  EXPECT_TRUE(held.empty()) << "the held event is off by default";
}

TEST_F(VelSelectableEffectTest, HeldComesOncePerFrameUntilRelease) {
  effect->usingHeldEvent = true;
  Down(Screen({0, 0}));
  // Counted from here instead of from zero, so the test does not depend on whether the press
  // itself already raised a held event.
  int count = HeldCount();
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    EXPECT_EQ(HeldCount(), ++count) << "frame " << frame;
  }
  Up(Screen({0, 0}));
  // Read after the release has been handled; from here on the number must not grow.
  const int atRelease = HeldCount();
  Frames(5);
  EXPECT_EQ(HeldCount(), atRelease);
  EXPECT_EQ(held.front(), PointerButton::Left) << "a finger presses as the left button";
}

TEST_F(VelSelectableEffectTest, DisablingStopsTheHeldEventEvenWhenEnabledAgain) {
  effect->usingHeldEvent = true;
  Down(Screen({0, 0}));
  Frames(2);
  effect->SetEnabled(false);
  const int atDisable = HeldCount();
  Frames(3);
  // The finger has not been lifted, so only a press remembered across the disabling could start
  // the held events again.
  effect->SetEnabled(true);
  Frames(3);
  EXPECT_EQ(HeldCount(), atDisable) << "the finger is still down, but the press was dropped";
  Up(Screen({0, 0}));
}

}  // namespace
