// Particles as drawn: camera-facing, opened up by their drift, each keeping its own direction from one
// frame to the next, faded out by the end of their life, and faded by their group.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "DrawFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/ParticleDraw.h"

namespace enginetest {
namespace {

using engine::ParticleDraw;
using engine::Quad;

// Build calls ParticleDraw directly with a chosen age and facing. Draw, from the base fixture,
// takes the whole scene walk instead, for tests where the camera or the parent matters.
class ParticleDrawTest : public DrawFixture {
 protected:
  // The lifetime of one second makes a particle's age equal to the fraction of its life. With zero
  // start speed the simulation moves nothing, so an offset from (0, 0, 20) comes from the art. A
  // count of 0 gives an empty system that a test can set up before its own Emit.
  engine::ParticleSystem& Burst(int count) {
    auto& object = Object("burst", {0, 0, 20});
    auto& system = object.AddComponent<engine::ParticleSystem>();
    system.main.startLifetime = 1.0f;
    system.main.startSpeed = 0.0f;
    system.Emit(count);
    return system;
  }
  // The identity matrix leaves positions as the system holds them. Quads are kept in the order the
  // callback receives them, which lets a test compare two builds index by index.
  std::vector<Quad> Build(const engine::ParticleSystem& system, const engine::ParticleArt* art, float now,
                          float alpha = 1.0f) {
    std::vector<Quad> quads;
    ParticleDraw::Build(system, art, glm::mat4(1.0f), {}, alpha, now, engine::kNoTexture,
                        [&](const Quad& q) { quads.push_back(q); });
    return quads;
  }
};

TEST_F(ParticleDrawTest, ABurstOpensUpAndEachParticleKeepsItsDirection) {
  engine::ParticleSystem& system = Burst(12);
  auto& art = system.gameObject().AddComponent<engine::ParticleArt>();
  art.spread = 4.0f;
  art.fadeIn = 0.0f;
  system.Simulate(0.25f);
  const std::vector<Quad> first = Build(system, &art, 0.25f);
  ASSERT_EQ(first.size(), 12u);
  std::set<std::pair<int, int>> spots;
  // Positions are rounded to tenths of a unit and the set drops repeats, so 12 entries mean that
  // no two particles share a cell.
  for (const Quad& q : first)
    spots.insert({int(std::round(q.transform[3].x * 10)), int(std::round(q.transform[3].y * 10))});
  EXPECT_EQ(spots.size(), 12u) << "particles born together are drawn apart";

  // Age 0.5 is still inside the one second lifetime, so all 12 particles must come back.
  system.Simulate(0.25f);
  const std::vector<Quad> second = Build(system, &art, 0.5f);
  ASSERT_EQ(second.size(), 12u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Subtracting the emitter's position leaves the drift alone, whose length and direction can
    // then be compared.
    const glm::vec3 a = glm::vec3(first[i].transform[3]) - glm::vec3(0, 0, 20);
    const glm::vec3 b = glm::vec3(second[i].transform[3]) - glm::vec3(0, 0, 20);
    // Twice the age, twice the drift along the same line.
    EXPECT_NEAR(glm::length(b), 2.0f * glm::length(a), 1e-3f);
    // A dot product of 0.999 allows about 2.6 degrees between the directions. A particle that had
    // not drifted would fail here too, since normalizing a zero vector gives no usable number.
    EXPECT_GT(glm::dot(glm::normalize(a), glm::normalize(b)), 0.999f);
  }
}

TEST_F(ParticleDrawTest, AlphaFollowsLifeAndGroup) {
  engine::ParticleSystem& system = Burst(1);
  auto& art = system.gameObject().AddComponent<engine::ParticleArt>();
  art.fadeIn = 0.2f;
  art.fadeOut = 0.5f;
  struct Case {
    float age;
    float groupAlpha;
    float expected;
  };
  // Age 0.1 is half of the 0.2 fade-in, giving 0.5. Age 0.35 lies between the fades, so only the
  // group's alpha counts: 1 * 0.4 = 0.4. At 0.75 the fade-out over the last 0.5 is half done: (1 -
  // 0.75) / 0.5 = 0.5. Ages must not fall from case to case, because one system is simulated
  // forward through them all.
  const Case cases[] = {{0.1f, 1, 0.5f}, {0.35f, 1, 1.0f}, {0.35f, 0.4f, 0.4f}, {0.35f, 0, -1}, {0.75f, 1, 0.5f}};
  float simulated = 0;
  for (const Case& c : cases) {
    if (c.age > simulated) {
      system.Simulate(c.age - simulated);
      simulated = c.age;
    }
    const std::vector<Quad> quads = Build(system, &art, simulated, c.groupAlpha);
    if (c.expected < 0) {
      EXPECT_TRUE(quads.empty()) << "a hidden group draws no particle";
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].color.a, c.expected, 1e-3f) << "age " << c.age;
  }
}

TEST_F(ParticleDrawTest, ParticlesFaceTheCameraAndFlatOnesLieOnTheirEmittersGround) {
  // The camera is turned off the world axes, so a quad that merely lay in the world's xy plane
  // would fail the facing check.
  camera.transform().SetLocalEulerAngles({20, 35, 0});
  using Space = engine::ParticleSystem::SimulationSpace;
  struct Case {
    bool flat;
    Space space;
    const char* what;
  };
  for (const Case& c : {Case{false, Space::World, "facing the camera"}, Case{true, Space::World, "flat"},
                        Case{true, Space::Local, "flat, in its emitter's space"}}) {
    SCOPED_TRACE(c.what);
    const bool flat = c.flat;
    // Nothing is emitted yet: the space, tilt and speed set below must be in place when the
    // particles are born.
    engine::ParticleSystem& system = Burst(0);
    system.main.simulationSpace = c.space;
    // A tile on a turning, sloping path: its ground plane is tilted.
    system.transform().SetLocalEulerAngles({10, 40, 0});
    system.gameObject().AddComponent<engine::ParticleArt>().flat = flat;
    system.main.startSpeed = 5.0f;  // a wave stays on its tile, however its particles move
    system.Emit(2);
    // At speed 5 for 0.2 seconds a particle would travel one unit, twice the 0.5 that the flat
    // cases allow.
    system.Simulate(0.2f);
    Draw();
    const auto& v = Frame().vertices;
    ASSERT_EQ(v.size(), 8u);
    // Both edges leaving corner 0 must be perpendicular to this direction, which makes it the
    // normal of the quad's plane.
    const glm::vec3 facing = flat ? system.transform().up() : camera.transform().forward();
    for (std::size_t i = 0; i < v.size(); i += 4) {
      EXPECT_NEAR(glm::dot(v[i + 1].position - v[i].position, facing), 0.0f, 1e-4f);
      EXPECT_NEAR(glm::dot(v[i + 3].position - v[i].position, facing), 0.0f, 1e-4f);
      if (!flat) continue;
      const glm::vec3 centre = (v[i].position + v[i + 2].position) * 0.5f;
      const float above = glm::dot(centre - system.transform().position(), facing);
      EXPECT_GT(above, 0.0f) << "clear of the surface it spreads over";
      EXPECT_LT(above, 0.5f);
      EXPECT_LT(glm::distance(centre, system.transform().position()), 0.5f) << "did not fly off";
    }
    // Systems of earlier cases stay in the scene, so each is switched off to keep the next count
    // at two quads.
    system.gameObject().SetActive(false);
  }
}

TEST_F(ParticleDrawTest, LocalParticlesMoveWithTheirEmitterAndWorldOnesStayWhereTheyWereBorn) {
  using Space = engine::ParticleSystem::SimulationSpace;
  struct Case {
    Space space;
    float expectedX;  // world x of the particle after its parent moved from 0 to 3
  };
  for (const Case& c : {Case{Space::World, 0.0f}, Case{Space::Local, 3.0f}}) {
    SCOPED_TRACE(c.space == Space::Local ? "local" : "world");
    auto& carrier = Object("carrier", {0, 0, 0});
    auto& object = Object("spray", {0, 0, 20}, &carrier);
    auto& system = object.AddComponent<engine::ParticleSystem>();
    system.main.simulationSpace = c.space;
    system.main.startSpeed = 2.0f;  // along the emitter's up: turned to +x below
    // The turn comes before Emit, so the particle is sent along +x from birth: speed 2 for 0.5
    // seconds is one unit.
    carrier.transform().SetLocalEulerAngles({0, 0, -90});
    system.Emit(1);
    system.Simulate(0.5f);
    // The carrier moves after the last Simulate, so only the drawing can account for the move. The
    // world particle is expected at x = 0 + 1 = 1 and the local one at 3 + 1 = 4.
    carrier.transform().SetLocalPosition({3, 0, 0});
    Draw();
    ASSERT_EQ(QuadCount(), 1);
    const auto& v = Frame().vertices;
    const glm::vec3 centre = (v[0].position + v[2].position) * 0.5f;
    // One world unit along the turned up axis in both; the local one also follows the move.
    EXPECT_NEAR(centre.x, c.expectedX + 1.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 20.0f, 1e-3f);
    carrier.SetActive(false);
  }
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(ParticleDrawTest, ParticlesNearTheLensFadeInsteadOfFillingTheScreen) {
  engine::ParticleSystem& system = Burst(1);
  auto& art = system.gameObject().AddComponent<engine::ParticleArt>();
  // Both life fades are off because the particle is drawn at age 0, where a fade-in would hide it.
  // Alpha then depends on distance alone.
  art.fadeIn = 0.0f;
  art.fadeOut = 0.0f;
  struct Case {
    float ahead;     // world units in front of the eye
    float expected;  // alpha; -1: not drawn
  };
  // With a near fade of 6 the values fit a straight ramp from 2 to 6 units: at 4 it gives (4 - 2)
  // / (6 - 2) = 0.5. A particle behind the eye or too close yields no quad at all, rather than one
  // with zero alpha.
  const Case cases[] = {{-3, -1}, {1, -1}, {4, 0.5f}, {6, 1.0f}, {30, 1.0f}};
  for (const Case& c : cases) {
    // The particle stays at z = 20 and the eye moves instead: 4 ahead puts the eye at z = 16, and
    // -3 puts it at 23, past the particle.
    const engine::ParticleFacing facing{.eye = {0, 0, 20 - c.ahead}, .nearFade = 6.0f};
    std::vector<Quad> quads;
    ParticleDraw::Build(system, &art, glm::mat4(1.0f), facing, 1.0f, 0.0f, engine::kNoTexture,
                        [&](const Quad& q) { quads.push_back(q); });
    if (c.expected < 0) {
      EXPECT_TRUE(quads.empty()) << c.ahead << " units ahead";
      continue;
    }
    ASSERT_EQ(quads.size(), 1u) << c.ahead << " units ahead";
    EXPECT_NEAR(quads[0].color.a, c.expected, 1e-3f) << c.ahead << " units ahead";
  }
}

}  // namespace
}  // namespace enginetest
