// The animation state machine stand-in: parameters by id, typed writes, transitions on conditions,
// any-state transitions, triggers spent by their transition, clip clocks with speed parameters.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using Type = engine::AnimatorControllerParameterType;

// Builds the graph the tests share. "Run" and "Hit" have no explicit default, "Variant" starts at
// 1 and "Speed" at 1, so setting "Run" alone leads from Idle to "Run 1". Only Idle loops.
std::shared_ptr<const engine::AnimatorController> Machine() {
  auto m = std::make_shared<engine::AnimatorController>();
  m->parameters = {{.name = "Run", .type = Type::Bool},
                   {.name = "Variant", .type = Type::Int, .defaultInt = 1},
                   {.name = "Speed", .type = Type::Float, .defaultFloat = 1},
                   {.name = "Hit", .type = Type::Trigger}};
  m->states = {{.name = "Idle", .length = 1, .loop = true},
               {.name = "Run 1", .length = 0.5f, .speedParameter = "Speed"},
               {.name = "Run 2", .length = 0.5f, .speedParameter = "Speed"},
               {.name = "Flinch", .length = 0.2f}};
  // The first entry names no `from`, so it applies in any state. The two ways out of Idle both
  // need "Run" and differ only in "Variant", so at most one of them can match. Flinch leaves
  // without any condition.
  m->transitions = {
      {.to = "Flinch", .conditions = {{"Hit", AnimatorConditionMode::If}}},
      {.from = "Idle", .to = "Run 1", .conditions = {{"Run", AnimatorConditionMode::If}, {"Variant", AnimatorConditionMode::Equals, 1}}},
      {.from = "Idle", .to = "Run 2", .conditions = {{"Run", AnimatorConditionMode::If}, {"Variant", AnimatorConditionMode::Equals, 2}}},
      {.from = "Run 1", .to = "Run 2", .conditions = {{"Variant", AnimatorConditionMode::Equals, 2}}},
      {.from = "Run 2", .to = "Run 1", .conditions = {{"Variant", AnimatorConditionMode::Equals, 1}}},
      {.from = "Run 1", .to = "Idle", .conditions = {{"Run", AnimatorConditionMode::IfNot}}},
      {.from = "Flinch", .to = "Idle", .conditions = {}},
  };
  m->defaultState = "Idle";
  return m;
}

class AnimatorTest : public ::testing::Test {
 protected:
  // Members are built in declaration order before this body runs, so the application exists when
  // the scene object is created. Keep `app` above `animator`.
  AnimatorTest() { animator.SetController(Machine()); }
  engine::Application app;
  Animator& animator = engine::SceneObject::Create("Look").AddComponent<Animator>();
};

TEST_F(AnimatorTest, IdsAreStableHashesOfNames) {
  // The second string is joined at run time, so equal ids must come from the characters and not
  // from a shared literal's address.
  EXPECT_EQ(Animator::StringToHash("Jump Short"), Animator::StringToHash(std::string("Jump ") + "Short"));
  EXPECT_NE(Animator::StringToHash("Jump Short"), Animator::StringToHash("Jump Short Index"));
  EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Variant")), 1) << "defaults from the asset";
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreRefusedAndChangeNothing) {
  animator.SetBool("Missing", true);
  EXPECT_FALSE(animator.GetBool("Missing"));
  // "Variant" is an Int, so the float write is dropped rather than rounded and the default of 1
  // stays.
  animator.SetFloat("Variant", 2.5f);
  EXPECT_EQ(animator.GetInteger("Variant"), 1);
  animator.SetInteger("Run", 1);
  EXPECT_FALSE(animator.GetBool("Run"));
}

TEST_F(AnimatorTest, TransitionsFollowTheParametersAndRestartTheClip) {
  EXPECT_EQ(animator.CurrentStateName(), "Idle");
  animator.SetBool("Run", true);
  animator.SetFloat("Speed", 2);
  animator.Step(0.1f);
  EXPECT_EQ(animator.CurrentStateName(), "Run 1");
  // The transition is taken first and the whole step then counts for the new clip: 0.1 s at speed
  // 2 over a length of 0.5 s gives 0.4.
  EXPECT_NEAR(animator.NormalizedTime(), 0.4f, 1e-5f);
  animator.Step(0.5f);
  EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1) << "a clip that does not loop holds its end";
  animator.SetInteger("Variant", 2);
  animator.Step(0.05f);
  EXPECT_EQ(animator.CurrentStateName(), "Run 2");
  // The clock restarted with the new state: 0.05 × 2 / 0.5 = 0.2, with nothing carried over from
  // the finished clip.
  EXPECT_NEAR(animator.NormalizedTime(), 0.2f, 1e-5f);
  EXPECT_EQ(animator.TransitionCount(), 2);
}

TEST_F(AnimatorTest, TriggerFiresOneAnyStateTransitionAndIsSpent) {
  animator.SetTrigger(Animator::StringToHash("Hit"));
  animator.Step(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "Flinch");
  EXPECT_FALSE(animator.GetBool("Hit"));
  // Flinch's exit is not taken in the step that entered it, but in this one, although only 0.01 s
  // of its 0.2 s had played.
  animator.Step(0.01f);
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "no second flinch from a spent trigger";
}

TEST_F(AnimatorTest, UpdateStepsWithFrameTime) {
  // Idle lasts one second, so a frame of 0.25 s moves the normalized time by the same 0.25.
  app.Step(0.25);
  EXPECT_NEAR(animator.NormalizedTime(), 0.25f, 1e-4f);
}

}  // namespace
