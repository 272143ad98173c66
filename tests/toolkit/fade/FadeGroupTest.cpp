// Fade groups: one alpha over sprites and particle systems, as a fraction of each one's own alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/fade/FadeGroup.h"
#include "toolkit/fade/FadeParticleRenderer.h"
#include "toolkit/fade/FadeSpriteRenderer.h"

namespace {

using engine::ParticleSystem;
using engine::SceneObject;
using engine::SpriteRenderer;
using Vel_Package::FadeGroup;
using Vel_Package::FadeParticleRenderer;

// Builds groups in code and drives them through AlphaChanged(), then reads the colours back from
// the sprite and the particle system. A new Application is made for each test.
class FadeGroupTest : public ::testing::Test {
 protected:
  // A group with a sprite of the given colour and a particle system below it, set up as authored.
  FadeGroup& MakeGroup(engine::Color spriteColor) {
    // Stays open until Reset has attached and listed the fade objects. The group is already
    // initialised when the caller gets it, so the colours set below are the ones captured.
    engine::BuildScope scope;
    SceneObject& root = SceneObject::Create("Group");
    SceneObject& sprite = SceneObject::Create("Sprite", &root.transform());
    sprite.AddComponent<SpriteRenderer>().color = spriteColor;
    SceneObject& fx = SceneObject::Create("Fx", &root.transform());
    // The alpha of 0.6 is the particles' own; a group value of 0.5 must give 0.3, not 0.5.
    fx.AddComponent<ParticleSystem>().main.startColor = {1, 0.5f, 0, 0.6f};
    FadeGroup& group = root.AddComponent<FadeGroup>();
    group.Reset();
    return group;
  }
  // Looks the child up by the name given in MakeGroup, so it works only for groups with a direct
  // child called "Sprite".
  static SpriteRenderer& Sprite(FadeGroup& g) {
    return *g.transform().Find("Sprite")->gameObject().GetComponent<SpriteRenderer>();
  }
  static ParticleSystem& Fx(FadeGroup& g) {
    return *g.transform().Find("Fx")->gameObject().GetComponent<ParticleSystem>();
  }

  engine::Application app;
};

TEST_F(FadeGroupTest, SpriteShowsTheFractionOfItsCapturedAlpha) {
  FadeGroup& group = MakeGroup({0.2f, 0.4f, 0.6f, 0.8f});
  ASSERT_EQ(group.AllFadedObject().size(), 2u);
  struct Case {
    float value;
    float alpha;
  };
  // The captured alpha is 0.8, so 0.5 gives 0.4. Values outside 0 to 1 are clamped: 1.7 acts as 1
  // and gives 0.8, and -1 gives 0. Going back up to 1 after 0 shows that the fraction is taken of
  // the captured alpha, not of the current one.
  for (const Case& c : {Case{0.5f, 0.4f}, Case{0.0f, 0.0f}, Case{1.0f, 0.8f}, Case{1.7f, 0.8f}, Case{-1, 0}}) {
    group.AlphaChanged()(c.value);
    EXPECT_NEAR(Sprite(group).color.a, c.alpha, 1e-6f) << c.value;
    EXPECT_FLOAT_EQ(Sprite(group).color.r, 0.2f) << "colour kept";
  }
}

TEST_F(FadeGroupTest, ParticlesAliveAndEmittedLaterTakeTheFadedColour) {
  FadeGroup& group = MakeGroup(engine::Color::White());
  ParticleSystem& fx = Fx(group);
  fx.Emit(3);
  group.AlphaChanged()(0.5f);
  // Larger than the number of live particles; GetParticles returns how many entries it filled.
  std::vector<engine::Particle> live(10);
  ASSERT_EQ(fx.GetParticles(live), 3);
  // Particles already alive carry their own start colour, so the fade has to rewrite them: 0.6 *
  // 0.5 = 0.3, with red, green and blue kept.
  EXPECT_EQ(live[0].startColor, engine::Color32::From({1, 0.5f, 0, 0.3f}));
  EXPECT_NEAR(fx.main.startColor.a, 0.3f, 1e-6f);
  // A particle emitted after the fade gets its colour from main.startColor, which must therefore
  // be faded as well.
  fx.Emit(1);
  ASSERT_EQ(fx.GetParticles(live), 4);
  EXPECT_EQ(live[3].startColor, engine::Color32::From({1, 0.5f, 0, 0.3f}));
}

TEST_F(FadeGroupTest, ParticleBufferIsSizedByWhatTheSystemCanHoldAtOnce) {
  struct Case {
    const char* name;
    bool loop;
    int maxParticles;
    engine::MinMaxCurve rate;
    float duration;
    int expected;
  };
  // A looping system needs room for maxParticles, here 50, whatever its rate. A one-shot needs
  // rate times duration: 12.5 * 2 = 25. For a range the upper constant counts and the result is
  // rounded up, so 3.3 * 1 gives 4. A curve gives 0, which means no buffer.
  const Case cases[] = {
      {"looping", true, 50, {.constant = 500}, 5, 50},
      {"one-shot constant", false, 1000, {.constant = 12.5f}, 2, 25},
      {"one-shot range",
       false,
       1000,
       {.mode = engine::MinMaxCurve::Mode::TwoConstants, .constantMin = 1, .constantMax = 3.3f},
       1,
       4},
      {"one-shot curve",
       false,
       1000,
       {.mode = engine::MinMaxCurve::Mode::Curve, .curve = engine::AnimationCurve::Linear(0, 10, 1, 10)},
       2,
       0},
  };
  for (const Case& c : cases) {
    SceneObject& object = SceneObject::Create(c.name);
    ParticleSystem& fx = object.AddComponent<ParticleSystem>();
    fx.main.loop = c.loop;
    fx.main.maxParticles = c.maxParticles;
    fx.main.duration = c.duration;
    fx.emission.rateOverTime = c.rate;
    auto& fade = object.AddComponent<FadeParticleRenderer>();
    // Sizes the particle buffer from the settings above, so it has to come after them.
    fade.GetRenderObject();
    EXPECT_EQ(fade.GetMaxParticle(), c.expected) << c.name;
    EXPECT_EQ(static_cast<int>(fade.Particles().size()), c.expected) << c.name;
  }
}

TEST_F(FadeGroupTest, WithoutABufferOnlyTheStartColourChanges) {
  SceneObject& object = SceneObject::Create("Curve");
  ParticleSystem& fx = object.AddComponent<ParticleSystem>();
  fx.main.loop = false;
  // A one-shot system with a curve rate gets a buffer of size 0, as in the table of the sizing
  // test.
  fx.emission.rateOverTime = {.mode = engine::MinMaxCurve::Mode::Curve};
  fx.Emit(2);
  auto& fade = object.AddComponent<FadeParticleRenderer>();
  fade.GetRenderObject();
  fade.UpdateAlpha(0);
  std::vector<engine::Particle> live(4);
  ASSERT_EQ(fx.GetParticles(live), 2);
  // With no buffer to copy them through, the two live particles keep their full alpha; only those
  // emitted later would start faded.
  EXPECT_EQ(live[0].startColor.a, 255);
  EXPECT_FLOAT_EQ(fx.main.startColor.a, 0);
}

TEST_F(FadeGroupTest, InitializeCapturesAndSubscribesOnce) {
  FadeGroup& group = MakeGroup({1, 1, 1, 0.8f});
  EXPECT_TRUE(group.IsInitialized()) << "initialised at creation by default";
  Sprite(group).color.a = 0.2f;  // a later change by other code is not captured again
  group.Initialize();
  // MakeGroup's group has already subscribed its handler once, so a count of 2 would mean that
  // Initialize ran its work again.
  EXPECT_EQ(group.AlphaChanged().Count(), 1);
  group.AlphaChanged()(1);
  // A second capture would have taken 0.2 as the full alpha, and this would read 0.2.
  EXPECT_FLOAT_EQ(Sprite(group).color.a, 0.8f);
}

TEST_F(FadeGroupTest, InitOnStartWaitsForTheFirstFrame) {
  SceneObject& root = SceneObject::Create("Late");
  SceneObject::Create("Sprite", &root.transform()).AddComponent<SpriteRenderer>();
  root.transform().Find("Sprite")->gameObject().AddComponent<Vel_Package::FadeSpriteRenderer>();
  FadeGroup* group = nullptr;
  {
    engine::BuildScope scope;
    group = &root.AddComponent<FadeGroup>();
    // Set while the scope is still open, before the group would initialise itself at creation.
    group->initOn = FadeGroup::InitOnType::Start;
  }
  float heard = -1;
  // Added before the group subscribes its own handler, to show that initialising adds to the
  // listeners and does not replace them.
  group->AlphaChanged() += [&heard](float value) { heard = value; };
  EXPECT_FALSE(group->IsInitialized());
  app.Step(1.0 / 60);
  EXPECT_TRUE(group->IsInitialized());
  EXPECT_EQ(group->AllFadedObject().size(), 1u) << "collected from the children when none were listed";
  group->AlphaChanged()(0.25f);
  EXPECT_EQ(heard, 0.25f) << "a listener added before initialisation stays";
  // The sprite's alpha was never changed from its default of 1, so the fraction itself is the
  // result.
  EXPECT_FLOAT_EQ(Sprite(*group).color.a, 0.25f);
}

TEST_F(FadeGroupTest, ResetGivesEachElementOneFadeObjectAndCollectsTheActiveOnesInHierarchyOrder) {
  SceneObject& root = SceneObject::Create("Root");
  auto child = [](const char* name, engine::Transform& parent, bool sprite, bool particles) -> SceneObject& {
    SceneObject& object = SceneObject::Create(name, &parent);
    if (sprite) object.AddComponent<SpriteRenderer>();
    if (particles) object.AddComponent<ParticleSystem>();
    return object;
  };
  SceneObject& fx = child("Fx", root.transform(), false, true);
  child("Inner", fx.transform(), true, false);
  child("Both", root.transform(), true, true);
  // Inactive objects get a fade component from Reset but are left out of the list the group
  // drives.
  child("Hidden", root.transform(), true, false).SetActive(false);
  child("Plain", root.transform(), false, false);
  FadeGroup& group = root.AddComponent<FadeGroup>();
  group.Reset();

  std::vector<std::string> collected;
  for (const auto& fade : group.AllFadedObject()) collected.push_back(fade->gameObject().name());
  // Parents come before their children and siblings follow in order of creation, so "Inner" under
  // "Fx" precedes "Both".
  EXPECT_EQ(collected, (std::vector<std::string>{"Fx", "Inner", "Both"}));
  SceneObject& both = group.transform().Find("Both")->gameObject();
  EXPECT_NE(both.GetComponent<Vel_Package::FadeSpriteRenderer>(), nullptr);
  EXPECT_EQ(both.GetComponent<FadeParticleRenderer>(), nullptr) << "a sprite comes first, one fade object a pass";
  EXPECT_NE(group.transform().Find("Hidden")->gameObject().GetComponent<Vel_Package::FadeSpriteRenderer>(), nullptr)
      << "authoring reaches inactive elements too";
}

TEST_F(FadeGroupTest, DestroyingTheGroupRemovesItsFadeObjects) {
  FadeGroup& group = MakeGroup(engine::Color::White());
  SceneObject& sprite = Sprite(group).gameObject();
  // Destroys the group component alone. The objects below it live on, which is why the sprite can
  // still be examined and must have lost only its fade component.
  engine::DestroyImmediate(group);
  EXPECT_EQ(sprite.GetComponent<Vel_Package::FadeSpriteRenderer>(), nullptr);
  EXPECT_NE(sprite.GetComponent<SpriteRenderer>(), nullptr);
}

}  // namespace
