// Jump variants sent to the look's state machine: alternating short jumps, non-repeating normal and long
// jumps, the short jump after a long one, and the bools switched in one call.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/PlayerFixture.h"
#include "toolkit/random/Random.h"

namespace playertest {
namespace {

using State = Player::CharacterAnimationState;

class CharacterAnimationTest : public PlayerTest {
 protected:
  void SetUp() override {
    Vel_Package::Random::Seed(7);
    animation->Init();
  }
  int Sent(const char* parameter) const { return lookOne->GetInteger(parameter); }
};

TEST_F(CharacterAnimationTest, ShortJumpsAlternateVariantsOneTwoOne) {
  std::vector<int> sent;
  for (int i = 0; i < 3; ++i) {
    animation->ChangeState(State::ShortJump, 1.5f);
    sent.push_back(Sent("Jump Short Index"));
  }
  EXPECT_EQ(sent, (std::vector<int>{1, 2, 1}));
  EXPECT_FLOAT_EQ(lookOne->GetFloat("Speed Multiplier"), 1.5f);
}

TEST_F(CharacterAnimationTest, NormalAndLongJumpsNeverRepeatTheLastVariant) {
  for (State kind : {State::NormalJump, State::LongJump}) {
    const char* parameter = kind == State::NormalJump ? "Jump Normal Index" : "Jump Long Index";
    animation->ChangeState(State::Idle, 1);
    std::vector<int> seen(4, 0);
    int last = 0;
    for (int i = 0; i < 60; ++i) {
      animation->ChangeState(kind, 1);
      const int variant = Sent(parameter);
      ASSERT_GE(variant, 1);
      ASSERT_LE(variant, 3);
      if (i > 0) {
        EXPECT_NE(variant, last) << "hop " << i;
      }
      last = variant;
      ++seen[static_cast<std::size_t>(variant)];
    }
    EXPECT_GT(seen[1] * seen[2] * seen[3], 0) << "every variant shows up";
  }
}

TEST_F(CharacterAnimationTest, ShortJumpAfterLongVariantOneStartsOnVariantTwo) {
  for (int longVariant : {1, 2, 3}) {
    animation->ChangeState(State::Idle, 1);
    do {
      animation->ChangeState(State::LongJump, 1);
    } while (Sent("Jump Long Index") != longVariant);
    animation->ChangeState(State::ShortJump, 1);
    EXPECT_EQ(Sent("Jump Short Index"), longVariant == 1 ? 2 : 1) << "after long variant " << longVariant;
    // The next short one alternates as usual, and the next run of shorts starts over at 1.
    animation->ChangeState(State::ShortJump, 1);
    EXPECT_EQ(Sent("Jump Short Index"), longVariant == 1 ? 1 : 2);
  }
}

TEST_F(CharacterAnimationTest, LeavingIdleClearsItAndEntersTheJumpInOneCall) {
  animation->ChangeState(State::Idle, 1);
  EXPECT_TRUE(lookOne->GetBool("Idle"));
  animation->ChangeState(State::ShortJump, 2);
  EXPECT_FALSE(lookOne->GetBool("Idle"));
  EXPECT_TRUE(lookOne->GetBool("Jump Short"));
  // The state machine plays the variant at the hop's speed.
  lookOne->Step(0.1f);
  EXPECT_EQ(lookOne->CurrentStateName(), "Jump Short 1");
  EXPECT_NEAR(lookOne->NormalizedTime(), 0.1f * 2 / 0.5f, 1e-5f) << "clip of 0.5 s at double speed";
  animation->ChangeState(State::ShortJump, 2);
  lookOne->Step(0.01f);
  EXPECT_EQ(lookOne->CurrentStateName(), "Jump Short 2") << "a new variant restarts the clip";
  animation->ChangeState(State::NormalJump, 1);
  EXPECT_FALSE(lookOne->GetBool("Jump Short"));
  EXPECT_TRUE(lookOne->GetBool("Jump Normal"));
}

}  // namespace
}  // namespace playertest
