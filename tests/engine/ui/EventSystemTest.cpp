// Pointer routing: which element a finger hits, what counts as a click, and switching the dispatcher off.
#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Feeds pointer input through the UI fixture and judges the routing by the clicks each button has
// counted. MakeButton supplies the counting buttons; positions are layout coordinates, which
// Screen turns into the pixels that the input calls take.
class EventSystemTest : public UIFixture {
 protected:
  struct Counted {
    Button* button;
    int clicks = 0;
  };
  // A 200 x 200 button at a layout position; counts its clicks.
  Counted& MakeButton(const std::string& name, glm::vec2 position, Transform* parent = nullptr) {
    UIImage& image = ImageAt(name, position, {200, 200}, parent);
    auto& counted = buttons_.emplace_back(std::make_unique<Counted>());
    counted->button = &image.gameObject().AddComponent<Button>();
    // Captures the heap object itself, not the `counted` reference, which is a local name for a
    // vector slot that may move.
    counted->button->onClick.AddListener([c = counted.get()] { ++c->clicks; });
    return *counted;
  }

 private:
  // Held by pointer so that a Counted keeps its address when the vector grows; the listeners and
  // the references handed to the tests depend on it.
  std::vector<std::unique_ptr<Counted>> buttons_;
};

TEST_F(EventSystemTest, TheTopMostElementTakesTheClick) {
  // This one spans x from -100 to 100 and the next from -50 to 150, so 40 lies in both and -80 in
  // the first alone.
  Counted& below = MakeButton("below", {0, 0});
  Counted& above = MakeButton("above", {50, 0});  // later sibling: drawn on top
  Tap(Screen({40, 0}));  // inside both
  EXPECT_EQ(above.clicks, 1);
  EXPECT_EQ(below.clicks, 0);
  Tap(Screen({-80, 0}));  // only below
  EXPECT_EQ(below.clicks, 1);
  Tap(Screen({400, 400}));  // nothing
  EXPECT_EQ(above.clicks + below.clicks, 2);
}

TEST_F(EventSystemTest, WhatPassesThePointerThrough) {
  // The cover is larger than the button and created after it, so it takes the tap unless `setup`
  // lets the pointer through.
  struct Case {
    const char* name;
    std::function<void(RectTransform& cover)> setup;
    bool belowClicked;
  };
  const Case cases[] = {
      {"opaque cover blocks", [](RectTransform&) {}, false},
      {"raycast target off", [](RectTransform& c) { c.gameObject().GetComponent<UIImage>()->raycastTarget = false; }, true},
      {"group stops raycasts",
       [](RectTransform& c) { c.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }, true},
      {"invisible cover still blocks", [](RectTransform& c) { c.gameObject().GetComponent<UIImage>()->color.a = 0; }, false},
      {"inactive cover", [](RectTransform& c) { c.gameObject().SetActive(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counted& below = MakeButton(std::string("below ") + c.name, {0, 0});
    UIImage& cover = ImageAt(std::string("cover ") + c.name, {0, 0}, {400, 400});
    c.setup(*cover.rectTransform());
    Tap(Screen({0, 0}));
    EXPECT_EQ(below.clicks, c.belowClicked ? 1 : 0);
    // Both are switched off so that the next case's tap meets its own pair and not leftovers.
    below.button->gameObject().SetActive(false);
    cover.gameObject().SetActive(false);
  }
}

TEST_F(EventSystemTest, AClickNeedsDownAndUpOnTheSameElement) {
  Counted& a = MakeButton("a", {-300, 0});
  Counted& b = MakeButton("b", {300, 0});
  Down(Screen({-300, 0}));
  EXPECT_TRUE(a.button->IsPressed());
  MoveTo(Screen({300, 0}));  // no drag handler anywhere: the press stays with a
  Up(Screen({300, 0}));
  // The finger lifts over b but the press began on a, so neither button may count a click.
  EXPECT_EQ(a.clicks, 0);
  EXPECT_EQ(b.clicks, 0);
  EXPECT_FALSE(a.button->IsPressed());
  // Sliding off and back on inside the element still clicks.
  Down(Screen({-300, 0}));
  // The button spans x from -400 to -200, so both points stay inside it.
  MoveTo(Screen({-280, 10}));
  Up(Screen({-290, 0}));
  EXPECT_EQ(a.clicks, 1);
}

TEST_F(EventSystemTest, ALabelOnAButtonPassesTheClickUpToIt) {
  Counted& button = MakeButton("button", {0, 0});
  RectTransform& label = Element("label", {0, 0}, {200, 200}, &button.button->transform());
  Text& text = label.gameObject().AddComponent<Text>();
  text.SetText("Play");
  text.raycastTarget = true;  // even a hit label bubbles the click to the button above it
  Tap(Screen({0, 0}));
  EXPECT_EQ(button.clicks, 1);
}

TEST_F(EventSystemTest, ButtonsThatMayNotReactIgnoreTaps) {
  Counted& own = MakeButton("own", {-300, 0});
  own.button->SetInteractable(false);
  RectTransform& panel = Element("panel", {300, 0}, {400, 400});
  panel.gameObject().AddComponent<CanvasGroup>().interactable = false;
  // The position is relative to the panel, which puts the button at x = 300, where the second tap
  // lands.
  Counted& grouped = MakeButton("grouped", {0, 0}, &panel);
  Tap(Screen({-300, 0}));
  Tap(Screen({300, 0}));
  EXPECT_EQ(own.clicks, 0);
  EXPECT_EQ(grouped.clicks, 0);
  // A group that ignores its parents lets its buttons react again.
  RectTransform& inner = Element("inner", {0, 0}, {200, 200}, &grouped.button->transform());
  // The new group sits below the panel's non-interactable one and cuts off its influence, so the
  // button inside reacts although its ancestors do not.
  inner.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
  Counted& free = MakeButton("free", {0, 0}, &inner);
  Tap(Screen({300, 0}));
  EXPECT_EQ(free.clicks, 1);
}

TEST_F(EventSystemTest, SwitchedOffItRoutesNothingAndForgetsHeldFingers) {
  Counted& button = MakeButton("button", {0, 0});
  events->SetEnabled(false);
  Tap(Screen({0, 0}));
  EXPECT_EQ(button.clicks, 0);

  // Switched off while a finger is down: the press is let go without a click.
  events->SetEnabled(true);
  Down(Screen({0, 0}));
  EXPECT_TRUE(button.button->IsPressed());
  events->SetEnabled(false);
  // No frame runs in between: switching off must release the button at once, not at the next
  // update.
  EXPECT_FALSE(button.button->IsPressed());
  events->SetEnabled(true);
  // The press was forgotten, so this lift has nothing to pair with and is no click.
  Up(Screen({0, 0}));
  EXPECT_EQ(button.clicks, 0);

  // A finger that went down while it was off is ignored until it lifts.
  events->SetEnabled(false);
  Down(Screen({0, 0}), 3);
  events->SetEnabled(true);
  // The dispatcher never saw finger 3 go down, so the lift alone must not click.
  Up(Screen({0, 0}), 3);
  EXPECT_EQ(button.clicks, 0);
  // A fresh tap shows that the ignored finger has not left the dispatcher stuck.
  Tap(Screen({0, 0}));
  EXPECT_EQ(button.clicks, 1);
}

TEST_F(EventSystemTest, AClickThatSwitchesTheDispatcherOffIsSafe) {
  Counted& button = MakeButton("button", {0, 0});
  // This switches the dispatcher off from inside its own click handling, while finger 2 is still
  // held, so the pointer records are dropped in the middle of routing.
  button.button->onClick.AddListener([this] { events->SetEnabled(false); });
  Down(Screen({0, 0}), 1);
  Down(Screen({300, 300}), 2);
  Up(Screen({0, 0}), 1);
  EXPECT_EQ(button.clicks, 1);
  // Finger 2 never lifted, yet its record must be gone too.
  EXPECT_EQ(events->activePointerCount(), 0);
}

TEST_F(EventSystemTest, MaskedOutPartsAreNotHit) {
  RectTransform& window = Element("window", {0, 0}, {200, 200});
  window.gameObject().AddComponent<UIImage>().raycastTarget = false;
  window.gameObject().AddComponent<Mask>();
  // The window ends at x = 100 and the button spans 50 to 250, so 200 hits the button outside the
  // mask and 60 hits the part that shows.
  Counted& wide = MakeButton("wide", {150, 0}, &window);  // half outside the window
  Tap(Screen({200, 0}));  // on the button, outside the mask
  EXPECT_EQ(wide.clicks, 0);
  Tap(Screen({60, 0}));
  EXPECT_EQ(wide.clicks, 1);
}

TEST_F(EventSystemTest, TriggersGetDownUpAndClickWithTheFingerAndPosition) {
  UIImage& pad = ImageAt("pad", {0, 0}, {400, 400});
  auto& trigger = pad.gameObject().AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  for (auto type : {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick}) {
    EventTrigger::Entry entry{.eventID = type};
    entry.callback.push_back([&seen, type](const PointerEventData& data) {
      // Records the event type's number and the finger, as in "0@7" for a press by finger 7.
      seen.push_back(std::to_string(static_cast<int>(type)) + "@" + std::to_string(data.pointerId.finger));
    });
    trigger.triggers.push_back(entry);
  }
  Tap(Screen({10, 10}), 7);
  // The click comes after the release. The digits rest on the numeric order of EventTriggerType,
  // so reordering that enum breaks this line.
  EXPECT_EQ(seen, (std::vector<std::string>{"0@7", "1@7", "2@7"}));
  EXPECT_TRUE(trigger.Handles(EventTriggerType::PointerClick));
  EXPECT_FALSE(trigger.Handles(EventTriggerType::Drag));
}

TEST_F(EventSystemTest, APressTheFocusLossEndsIsNoClick) {
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    Counted& button = MakeButton(mouse ? "mouse button" : "finger button", {0, 0});
    if (mouse) {
      Input::state().MouseMove(Screen({0, 0}));
      Input::state().MouseButtonDown(0);
    } else {
      Input::state().FingerDown(4, Screen({0, 0}));
    }
    // This frame lets the dispatcher register the press before the focus goes.
    Frame();
    app.SetPaused(true);
    // Pause and resume happen with no frame between them, so the interruption must still take
    // effect once frames run again.
    app.SetPaused(false);
    Frames(2);
    EXPECT_EQ(button.clicks, 0);
    // The test sends no release, so the pause itself has to clear the held pointer.
    EXPECT_EQ(events->activePointerCount(), 0);
    Tap(Screen({0, 0}));  // the next press clicks as ever
    EXPECT_EQ(button.clicks, 1);
    button.button->gameObject().SetActive(false);
  }
}

TEST_F(EventSystemTest, AFingerTheMouseIdWouldFitIsAPointerOfItsOwn) {
  UIImage& left = ImageAt("left", {-300, 0}, {200, 200});
  UIImage& right = ImageAt("right", {300, 0}, {200, 200});
  std::vector<std::string> seen;
  for (UIImage* pad : {&left, &right}) {
    auto& trigger = pad->gameObject().AddComponent<EventTrigger>();
    for (auto type : {EventTriggerType::PointerDown, EventTriggerType::PointerUp}) {
      EventTrigger::Entry entry{.eventID = type};
      entry.callback.push_back([&seen, type, pad](const PointerEventData& data) {
        // Writes the pad, the direction and the pointer, so a finger numbered -1 reads "-1" and
        // the mouse reads "mouse".
        seen.push_back(pad->gameObject().name() + (type == EventTriggerType::PointerDown ? " down " : " up ") +
                       (data.pointerId.IsMouse() ? "mouse" : std::to_string(data.pointerId.finger)));
      });
      trigger.triggers.push_back(entry);
    }
  }
  Input::state().MouseMove(Screen({-300, 0}));
  Input::state().MouseButtonDown(0);
  Frame();
  Input::state().FingerDown(-1, Screen({300, 0}));  // the finger takes over routing from the mouse
  Frame();
  Input::state().FingerUp(-1, Screen({300, 0}));
  Frame();
  // The left pad gets no "up": when the finger takes over, the mouse press ends without a release
  // event. Were the two taken for the same pointer, the finger's press could be lost in the
  // mouse's.
  EXPECT_EQ(seen, (std::vector<std::string>{"left down mouse", "right down -1", "right up -1"}));
}

TEST_F(EventSystemTest, TheMouseClicksWhenNoFingerIsDown) {
  Counted& button = MakeButton("button", {0, 0});
  Input::state().MouseMove(Screen({0, 0}));
  Input::state().MouseButtonDown(0);
  Frame();
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Input::state().MouseButtonUp(0);
  Frame();
  EXPECT_EQ(button.clicks, 1);
  // The right button presses nothing.
  Input::state().MouseButtonDown(1);
  Frame();
  Input::state().MouseButtonUp(1);
  Frame();
  // The count is still the one from the left button, so pressing and lifting the right one added
  // nothing.
  EXPECT_EQ(button.clicks, 1);
}

}  // namespace
}  // namespace uitest
