/*
 * Runs shakes of a plain vector on a hand-stepped engine and judges them by their per-frame
 * offsets from the starting point. Record starts the shake, steps it past its end and returns the
 * offsets, while `v` keeps the final value. The tests check the bound on each axis, the exact
 * return, the fading and the repeatability under a seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/tween/TweenFixture.h"

namespace engine::tween {
namespace {

class ShakeTest : public TweenFixture {
 protected:
  // Shakes `v` and returns the offset from `origin` after every frame.
  std::vector<glm::vec3> Record(glm::vec3 origin, float duration, glm::vec3 strength, bool fadeOut) {
    v = origin;
    engine.Shake([this] { return v; }, [this](glm::vec3 x) { v = x; }, duration, strength, 10, 90.0f, fadeOut);
    std::vector<glm::vec3> offsets;
    // The five extra frames carry the shake past its end, so the settled value is sampled too: 1 s
    // gives 60 + 5 = 65 offsets.
    for (int frame = 0; frame < static_cast<int>(duration * 60.0f) + 5; ++frame) {
      engine.Step(1.0f / 60.0f, 1.0f / 60.0f);
      offsets.push_back(v - origin);
    }
    return offsets;
  }
  static float Largest(const std::vector<glm::vec3>& offsets, size_t from, size_t to) {
    float largest = 0.0f;
    for (size_t i = from; i < to; ++i) largest = std::max(largest, glm::length(offsets[i]));
    return largest;
  }

  glm::vec3 v{0.0f};
};

TEST_F(ShakeTest, StaysWithinStrengthAndSettlesExactlyBack) {
  const glm::vec3 origin(1.0f, 2.0f, 3.0f);
  const glm::vec3 strength(0.4f, 0.2f, 0.1f);
  std::vector<glm::vec3> offsets = Record(origin, 1.0f, strength, false);
  for (const glm::vec3& o : offsets) {
    EXPECT_LE(std::abs(o.x), strength.x + 1e-5f);
    EXPECT_LE(std::abs(o.y), strength.y + 1e-5f);
    EXPECT_LE(std::abs(o.z), strength.z + 1e-5f);
  }
  // Without this a shake that never moved would pass the bounds above.
  EXPECT_GT(Largest(offsets, 0, offsets.size()), 0.1f);
  EXPECT_EQ(v, origin);
}

TEST_F(ShakeTest, FadingShakeDiesDownAndFlatShakeKeepsItsPlane) {
  engine.SetSeed(7);
  std::vector<glm::vec3> offsets = Record(glm::vec3(0.0f), 2.0f, glm::vec3(1.0f, 1.0f, 0.0f), true);
  // Two seconds are 120 frames, so a quarter is 30: frames 0 to 29 are compared with 90 to 119.
  size_t quarter = 30;
  EXPECT_GT(Largest(offsets, 0, quarter), 2.0f * Largest(offsets, 3 * quarter, 4 * quarter));
  for (const glm::vec3& o : offsets) EXPECT_EQ(o.z, 0.0f);
}

TEST_F(ShakeTest, SameSeedSameShake) {
  engine.SetSeed(42);
  std::vector<glm::vec3> first = Record(glm::vec3(0.0f), 0.5f, glm::vec3(1.0f), true);
  // The first run has drawn from the generator, so the seed must be set again for the two runs to
  // match.
  engine.SetSeed(42);
  std::vector<glm::vec3> second = Record(glm::vec3(0.0f), 0.5f, glm::vec3(1.0f), true);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::tween
