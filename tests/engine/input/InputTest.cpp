// Touch and mouse state as the game sees it frame by frame, fed by injected platform events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace enginetest {
namespace {

using engine::Input;
using engine::TouchPhase;

constexpr double kFrame = 1.0 / 60;

// Tests queue platform events through input, and app.Step turns the queue into the state that the
// static Input calls report until the next step.
class InputTest : public ::testing::Test {
 protected:
  // The phase of the finger in this frame, or nothing when it is not on the screen.
  std::optional<TouchPhase> PhaseOf(std::int64_t finger) {
    for (const engine::Touch& touch : Input::touches())
      if (touch.fingerId == finger) return touch.phase;
    return std::nullopt;
  }

  // Must stay above input: members are built in order of declaration, so the application exists
  // when Input::state() is called.
  engine::Application app;
  engine::InputState& input = Input::state();
};

TEST_F(InputTest, FingerGoesThroughBeganMovedStationaryEndedAndLeaves) {
  input.FingerDown(3, {100.0f, 200.0f});
  EXPECT_EQ(Input::touchCount(), 0);  // nothing until the frame's input phase
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);

  input.FingerMove(3, {130.0f, 190.0f});
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Moved);
  // The delta is the way since the previous frame: 130 - 100 and 190 - 200.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30.0f, -10.0f));

  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));

  // The lift carries its own position, which the Ended frame reports although no move to it was
  // sent.
  input.FingerUp(3, {140.0f, 190.0f});
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(140.0f, 190.0f));
  app.Step(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameStillShowsBeganThenEnded) {
  input.FingerDown(1, {10.0f, 10.0f});
  input.FingerMove(1, {12.0f, 10.0f});
  input.FingerUp(1, {15.0f, 10.0f});
  // A finger shows one phase per frame, so Began uses up this frame and the lift waits for the
  // next. Otherwise a quick tap would be lost to code that looks once a frame.
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(15.0f, 10.0f));
  app.Step(kFrame);
  EXPECT_FALSE(PhaseOf(1));
}

TEST_F(InputTest, FingersKeepTheirOrderAndIdsAndCancelEndsOne) {
  input.FingerDown(7, {1.0f, 1.0f});
  input.FingerDown(2, {2.0f, 2.0f});
  app.Step(kFrame);
  ASSERT_EQ(Input::touchCount(), 2);
  // Fingers are listed in order of arrival, not by id: 7 came down first.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);

  input.FingerCancel(7);
  input.FingerMove(2, {5.0f, 2.0f});
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(7), TouchPhase::Canceled);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Moved);
  app.Step(kFrame);
  // With finger 7 gone, finger 2 slides from index 1 to 0, so a finger must be followed by its id
  // and not by its index.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, FingerLiftedAndPutBackBetweenFramesBeginsAgainNextFrame) {
  input.FingerDown(1, {0.0f, 0.0f});
  app.Step(kFrame);
  // The same id is lifted and put down in one gap. The old touch has to show Ended first, so the
  // new one waits a frame and begins at its own position.
  input.FingerUp(1, {0.0f, 0.0f});
  input.FingerDown(1, {50.0f, 0.0f});
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50.0f, 0.0f));
}

TEST_F(InputTest, MouseClickWithinOneFrameIsSeenAsPressThenRelease) {
  input.MouseMove({300.0f, 400.0f});
  input.MouseButtonDown(0);
  input.MouseButtonUp(0);
  app.Step(kFrame);
  // In the frame of the press the button counts as pressed and held; the release, though already
  // queued, shows in the next frame.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(300.0f, 400.0f, 0.0f));
  app.Step(kFrame);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  app.Step(kFrame);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, LosingTheScreenEndsHeldFingersAndButtonsAsCanceledOnReturn) {
  input.FingerDown(1, {0.0f, 0.0f});
  input.KeyDown(32);
  app.Step(kFrame);
  input.MouseButtonDown(0);
  app.Step(kFrame);
  input.FingerDown(2, {5.0f, 5.0f});  // queued before the focus went: never seen
  input.FingerMove(1, {9.0f, 9.0f});
  // No frame runs between pausing and resuming, so the cancellation has to be kept until the next
  // Step reports it.
  app.SetPaused(true);
  app.SetPaused(false);
  app.Step(kFrame);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Canceled);
  // The queued move to (9, 9) was dropped with the rest, so the last position seen stays.
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(0.0f));
  // A canceled button also reports an up, so code waiting for a release isn't left hanging;
  // IsMouseButtonCanceled tells the two apart.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::state().IsMouseButtonCanceled(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(32));
  app.Step(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // The platform's late ups of what was canceled change nothing; a player's release is no cancel.
  input.FingerUp(1, {0.0f, 0.0f});
  input.MouseButtonUp(0);
  app.Step(kFrame);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // A press and release in one gap need two steps: the first shows the press, the second the
  // release, now without the canceled mark.
  input.MouseButtonDown(0);
  input.MouseButtonUp(0);
  app.Step(kFrame);
  app.Step(kFrame);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::state().IsMouseButtonCanceled(0));
}

TEST_F(InputTest, FingerIdsKeepAllSixtyFourBits) {
  // The low 32 bits of 2^40 + 7 are 7, so a narrowed id would merge this finger with the next one.
  // -1 is used as an ordinary id too, not as a mark for no finger.
  constexpr std::int64_t kHigh = (std::int64_t{1} << 40) + 7;  // 7 once cut to 32 bits
  input.FingerDown(kHigh, {1.0f, 1.0f});
  input.FingerDown(7, {2.0f, 2.0f});
  input.FingerDown(-1, {3.0f, 3.0f});
  app.Step(kFrame);
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).fingerId, kHigh);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(2).fingerId, -1);
  input.FingerUp(7, {2.0f, 2.0f});
  app.Step(kFrame);
  EXPECT_EQ(PhaseOf(7), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(kHigh), TouchPhase::Stationary);
}

}  // namespace
}  // namespace enginetest
