// The event pump fed synthetic SDL events, as a window would deliver them.
#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Feeds the pump through SDL's own event queue, which the whole process shares, so each test
// starts the events subsystem and shuts it down again. The pump itself is new for each test and
// has no window.
class EventPumpTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  static void Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
  }
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union: motion and button lay out their fields differently, so only the member
    // that matches the type may be filled.
    if (type == SDL_MOUSEMOTION) {
      event.motion.which = which;
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.which = which;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    SDL_PushEvent(&event);
  }
  std::vector<PlatformEventType> Types() {
    std::vector<PlatformEventType> types;
    for (const PlatformEvent& event : pump.Poll()) types.push_back(event.type);
    return types;
  }

  EventPump pump{nullptr};
};

TEST_F(EventPumpTest, FocusLossAndItsReturnComeOutOnceEachHoweverManyWaysTheyArrive) {
  using T = PlatformEventType;
  // The cases build on each other through the pump's memory of the focus. The first leaves it
  // lost, so the second yields nothing; the third regains it, which lets the fourth report a loss
  // and a return again. Reordering them changes what is expected.
  struct Case {
    std::vector<Uint8> events;
    std::vector<T> expected;
  } cases[] = {
      {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, {T::FocusLost}},
      {{SDL_WINDOWEVENT_FOCUS_LOST}, {}},  // already away
      {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, {T::FocusGained}},
      {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {T::FocusLost, T::FocusGained}},
  };
  for (const Case& c : cases) {
    // All events of a case are queued before one Poll, so duplicates must be merged within a
    // single call, while a loss and a return in the same call must both come out.
    for (Uint8 what : c.events) Window(what);
    EXPECT_EQ(Types(), c.expected);
  }
}

TEST_F(EventPumpTest, TheMouseHasNoFingerIdAndTouchCopiesOfItAreDropped) {
  Mouse(SDL_MOUSEBUTTONDOWN, 270, 700);
  Mouse(SDL_MOUSEMOTION, 200, 700);
  Mouse(SDL_MOUSEMOTION, 210, 700, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a finger
  Mouse(SDL_MOUSEBUTTONUP, 330, 700);
  const std::vector<PlatformEvent> events = pump.Poll();
  // Four events went in; the motion to x = 210 carries SDL's touch id and must be missing.
  ASSERT_EQ(events.size(), 3u);
  const PlatformEventType types[] = {PlatformEventType::PointerDown, PlatformEventType::PointerMove,
                                     PlatformEventType::PointerUp};
  const float xs[] = {270, 200, 330};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, types[i]);
    EXPECT_FALSE(events[i].finger);
    EXPECT_FLOAT_EQ(events[i].position.x, xs[i]);
  }
  EXPECT_EQ(events[0].button, 1);
}

TEST_F(EventPumpTest, FingersKeepTheirWholeIdAndEveryEventItsMoment) {
  // The first two ids share their low 32 bits, so cutting ids to 32 bits would merge two fingers.
  // The -1 shows that no id value may double as the mark for "no finger".
  constexpr SDL_FingerID kIds[] = {(SDL_FingerID{1} << 40) + 7, 7, -1};
  for (const SDL_FingerID id : kIds) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.fingerId = id;
    SDL_PushEvent(&event);
  }
  // Read after the pushes and before Poll, so it lies no earlier than the stamps SDL_PushEvent
  // gave the events.
  const Uint32 pushed = SDL_GetTicks();
  const std::vector<PlatformEvent> events = pump.Poll();
  ASSERT_EQ(events.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, PlatformEventType::PointerDown);
    EXPECT_EQ(events[i].finger, std::optional<std::int64_t>(kIds[i]));
    EXPECT_LE(pushed - events[i].timestamp, 1u) << "the moment SDL stamped it with";
  }
}

}  // namespace
}  // namespace engine
