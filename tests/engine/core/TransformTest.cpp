// Transforms in the world frame (x right, y up, z forward, degrees) and the hierarchy that carries them.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Application.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace enginetest {
namespace {

using engine::SceneObject;

// Compares axis by axis with an absolute tolerance, as turning by sines and cosines leaves small
// residues where an exact zero is expected.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase {
  glm::vec3 degrees;
  glm::vec3 forward;  // where +z ends up
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, TurnsForwardAndReadsBackTheSameAngles) {
  const EulerCase& c = GetParam();
  const glm::quat q = engine::EulerDegrees(c.degrees);
  ExpectNear(q * engine::kForward, c.forward);
  // With pitch at 90 or -90, yaw and roll turn about the same axis, so many angle triples describe
  // one rotation. That is why the rotations are compared and not the angles.
  const glm::vec3 back = engine::ToEulerDegrees(q);
  // Angles read back may differ by whole turns but must give the same rotation.
  const glm::quat again = engine::EulerDegrees(back);
  // q and -q are the same rotation, so a dot product of -1 is as good a match as 1.
  EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f);
  // Each angle read back lies in [0, 360), so a yaw of -90 has to come back as 270.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_GE(back[axis], 0.0f);
    EXPECT_LT(back[axis], 360.0f);
  }
}

// The mixed case can be worked by hand: roll spins about forward and drops out, pitch -30 lifts it
// to (0, 0.5, 0.866), then yaw 45 spreads 0.866 over x and z as 0.866 * 0.7071 = 0.612. Yaw must
// come after pitch for this result.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerTest,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},  // yaw right
                      EulerCase{{90, 0, 0}, {0, -1, 0}},                                  // pitch down
                      EulerCase{{0, 0, 90}, {0, 0, 1}},                                   // roll keeps forward
                      EulerCase{{-30, 45, 10}, glm::vec3(0.612372f, 0.5f, 0.612372f)},
                      EulerCase{{0, -90, 0}, {-1, 0, 0}}, EulerCase{{-90, 0, 0}, {0, 1, 0}}));

TEST(RotationTest, EulerReadsBackSimpleAnglesExactly) {
  // These angles already lie in [0, 360) and the pitch is far from 90, so the same triple must
  // return. The tolerance is wider because the values are degrees in the hundreds.
  const glm::vec3 back = engine::ToEulerDegrees(engine::EulerDegrees(10.0f, 270.0f, 30.0f));
  ExpectNear(back, {10.0f, 270.0f, 30.0f}, 1e-3f);
}

TEST(RotationTest, LookRotationPointsForwardAndKeepsUpUpright) {
  const glm::vec3 target = glm::normalize(glm::vec3(1.0f, 0.5f, 2.0f));
  const glm::quat q = engine::LookRotation(target);
  ExpectNear(q * engine::kForward, target);
  EXPECT_NEAR((q * engine::kRight).y, 0.0f, 1e-5f);  // no roll
  // The check on the right axis would also pass for a pose turned upside down; this one rules that
  // out.
  EXPECT_GT((q * engine::kUp).y, 0.0f);
  // Degenerate inputs still give a proper rotation.
  EXPECT_NEAR(glm::length(engine::LookRotation({0.0f, 0.0f, 0.0f})), 1.0f, 1e-5f);
  // Looking straight up is parallel to the up direction, so no right axis can be derived from the
  // two, yet forward must still be met.
  ExpectNear(engine::LookRotation({0.0f, 1.0f, 0.0f}) * engine::kForward, {0.0f, 1.0f, 0.0f});
}

// gtest builds a new fixture for each test, so the application exists before the body creates
// objects and no hierarchy carries over from one test to the next.
class TransformTest : public ::testing::Test {
 protected:
  engine::Application app;
};

TEST_F(TransformTest, WorldValuesComposeThroughRotatedScaledParents) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
  parent.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  SceneObject& child = SceneObject::Create("child", &parent.transform());
  child.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});

  // Scale, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), yaw 90 carries it to (2, 0, 0),
  // and the parent's 10 makes 12.
  ExpectNear(child.transform().position(), {12.0f, 0.0f, 0.0f});
  ExpectNear(child.transform().forward(), {1.0f, 0.0f, 0.0f});
  ExpectNear(child.transform().lossyScale(), glm::vec3(2.0f));

  // The way back: the world offset from the parent is (0, 4, 0), yaw leaves y alone, and dividing
  // by the scale of 2 gives a local y of 2.
  child.transform().SetPosition({10.0f, 4.0f, 0.0f});
  ExpectNear(child.transform().localPosition(), {0.0f, 2.0f, 0.0f});
  ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValuesAsAsked) {
  SceneObject& parent = SceneObject::Create("parent");
  parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
  parent.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  parent.transform().SetLocalScale(glm::vec3(2.0f));

  SceneObject& kept = SceneObject::Create("kept");
  kept.transform().SetPosition({5.0f, 0.0f, 3.0f});
  // Keeping the world pose means new local values: the offset (0, 0, 3) turned back and halved is
  // (-1.5, 0, 0), and the local scale becomes 0.5 to cancel the parent's 2.
  kept.transform().SetParent(&parent.transform(), true);
  ExpectNear(kept.transform().position(), {5.0f, 0.0f, 3.0f});
  ExpectNear(kept.transform().lossyScale(), glm::vec3(1.0f));
  ExpectNear(kept.transform().forward(), {0.0f, 0.0f, 1.0f});

  SceneObject& local = SceneObject::Create("local");
  local.transform().SetPosition({0.0f, 0.0f, 1.0f});
  // With false the local values stay and the world pose jumps: (0, 0, 1) doubled and turned is (2,
  // 0, 0), plus 5 gives 7.
  local.transform().SetParent(&parent.transform(), false);
  ExpectNear(local.transform().localPosition(), {0.0f, 0.0f, 1.0f});
  ExpectNear(local.transform().position(), {7.0f, 0.0f, 0.0f});

  // Without the second argument the world pose is kept. A null parent makes the object a root
  // again, and it must then belong to the active scene.
  kept.transform().SetParent(nullptr);
  ExpectNear(kept.transform().position(), {5.0f, 0.0f, 3.0f});
  EXPECT_EQ(&kept.scene(), &engine::SceneManager::GetActiveScene());
}

TEST_F(TransformTest, FindWalksChildPathsAndSiblingOrderCanChange) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& a = SceneObject::Create("a", &root.transform());
  SceneObject& b = SceneObject::Create("b", &root.transform());
  SceneObject& c = SceneObject::Create("c", &root.transform());
  SceneObject& deep = SceneObject::Create("deep", &b.transform());
  deep.SetActive(false);

  EXPECT_EQ(root.transform().Find("b/deep"), &deep.transform());  // inactive ones too
  EXPECT_EQ(root.transform().Find("deep"), nullptr);              // direct children only
  EXPECT_EQ(root.transform().Find("b/missing"), nullptr);

  // The order goes from a, b, c to c, a, b, which moves a to index 1.
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(&root.transform().GetChild(0), &c.transform());
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, so the order becomes c, b, a.
  a.transform().SetSiblingIndex(99);
  EXPECT_EQ(&root.transform().GetChild(2), &a.transform());
  // deep is a grandchild of root, so the test for being a child covers any depth.
  EXPECT_TRUE(deep.transform().IsChildOf(root.transform()));
  EXPECT_EQ(&deep.transform().root(), &root.transform());
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& child = SceneObject::Create("child", &root.transform());
  // Such a link would close a cycle, and a walk up the parents would find no root. EXPECT_DEATH
  // runs the call in a child process and matches the text against its stderr.
  EXPECT_DEATH(root.transform().SetParent(&child.transform()), "own descendant");
}

TEST_F(TransformTest, ReplacedTransformKeepsLocalValuesAndHierarchy) {
  // Inheriting the constructors lets Rect be built with the same arguments as the base Transform.
  struct Rect : engine::Transform {
    using engine::Transform::Transform;
    float width = 100.0f;
  };
  SceneObject& root = SceneObject::Create("root");
  SceneObject& panel = SceneObject::Create("panel", &root.transform());
  SceneObject& label = SceneObject::Create("label", &panel.transform());
  panel.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  // A weak handle to the component about to be replaced: it must turn empty, not follow the
  // replacement.
  engine::Ref<engine::Transform> old(panel.transform());

  Rect& rect = panel.ReplaceTransform<Rect>();
  EXPECT_FALSE(old);
  EXPECT_EQ(panel.GetComponent<Rect>(), &rect);
  ExpectNear(rect.localPosition(), {1.0f, 2.0f, 3.0f});
  // Links are mended in both directions: the child points at the new transform, and the new
  // transform keeps the old parent. A link left alone would point at a destroyed component.
  EXPECT_EQ(label.transform().parent(), &rect);
  EXPECT_EQ(rect.parent(), &root.transform());
}

}  // namespace
}  // namespace enginetest
