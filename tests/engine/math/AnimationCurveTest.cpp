/*
 * Checks how animation curves are evaluated and edited, and how colors blend. A curve is a list of
 * keys holding time, value, incoming and outgoing tangent; Evaluate blends the two keys around a
 * time with a cubic Hermite and holds the end values beyond them. The expected numbers are worked
 * out by hand from those formulas.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {
namespace {

TEST(AnimationCurve, HermiteBetweenKeys) {
  const AnimationCurve flatEnds = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
  // Leaves 0 at slope 2 and arrives back at 0 flat: only the outgoing tangent bends it.
  const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  // Unequal spans: the tangent must be scaled by each segment's own length.
  const AnimationCurve spans({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {4.0f, 4.0f, 1.0f, 1.0f}});
  // For example, flatEnds at 0.25 is 3t^2 - 2t^3 = 0.1875 - 0.03125 = 0.15625. bump at 0.25 is its
  // slope of 2 times t^3 - 2t^2 + t = 0.140625, which gives 0.28125.
  struct Case {
    const AnimationCurve* curve;
    float t;
    float expected;
  } cases[] = {
      {&flatEnds, 0.5f, 0.5f},  {&flatEnds, 0.25f, 0.15625f}, {&flatEnds, 0.75f, 0.84375f},
      {&line, 0.5f, 3.0f},      {&line, 1.5f, 5.0f},          {&bump, 0.5f, 0.25f},
      {&bump, 0.25f, 0.28125f}, {&spans, 2.5f, 2.5f},         {&spans, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
}

TEST(AnimationCurve, HeldFlatOutsideTheKeys) {
  // The steep tangents would show any extrapolation: slope 5 carried back from (1, 3) to time -10
  // would give -52 instead of 3.
  const AnimationCurve curve({{1.0f, 3.0f, 5.0f, 5.0f}, {2.0f, -1.0f, 5.0f, 5.0f}});
  struct Case {
    float t;
    float expected;
  } cases[] = {{-10.0f, 3.0f}, {1.0f, 3.0f}, {2.0f, -1.0f}, {7.0f, -1.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << "t=" << c.t;

  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(AnimationCurve({{0.5f, 7.0f, 0.0f, 0.0f}}).Evaluate(-3.0f), 7.0f);
  EXPECT_EQ(AnimationCurve({{0.5f, 7.0f, 0.0f, 0.0f}}).Evaluate(3.0f), 7.0f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
  AnimationCurve curve({{1.0f, 10.0f}, {0.0f, 0.0f}});
  // AddKey returns the index where the key landed: 0.5 fits between 0 and 1, which the constructor
  // has already sorted.
  EXPECT_EQ(curve.AddKey({0.5f, 50.0f}), 1);
  EXPECT_EQ(curve.AddKey({2.0f, 20.0f}), 3);
  ASSERT_EQ(curve.Length(), 4);
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_EQ(curve.Keys()[3].time, 2.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 50.0f);
  EXPECT_EQ(curve.StartTime(), 0.0f);
  EXPECT_EQ(curve.EndTime(), 2.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
  // Put into the cubic, an infinite tangent would give infinity or NaN, so such a segment holds
  // its first value up to, but not at, the next key.
  constexpr float kStep = std::numeric_limits<float>::infinity();
  const AnimationCurve stepped({{0.0f, 1.0f, 0.0f, kStep}, {1.0f, 5.0f, 0.0f, 0.0f}});
  EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(Color, LerpClampsAndLerpUnclampedDoesNot) {
  const Color from = Color::Black();
  const Color to{1.0f, 0.5f, 0.0f, 0.0f};
  EXPECT_EQ(Color::Lerp(from, to, 0.5f), (Color{0.5f, 0.25f, 0.0f, 0.5f}));
  EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
  EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
  // Nothing is cut to [0, 1]: alpha runs from 1 to 0, so at t = 2 it is 1 + 2 * (0 - 1) = -1.
  EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), (Color{2.0f, 1.0f, 0.0f, -1.0f}));
  EXPECT_EQ((Color{.r = 1.0f}), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(Color::White().WithAlpha(0.25f).a, 0.25f);
}

}  // namespace
}  // namespace engine
