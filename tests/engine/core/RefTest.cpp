// Ref handles: they follow their target and read empty once it is destroyed, never resolving to a
// newer object that reuses the slot.
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::Ref;
using engine::SceneObject;

// Checks Ref handles against destruction, slot reuse, casts and the count of live objects. The
// application member must exist before a test creates objects, and its Step is what completes
// deferred destruction and freeing.
class RefTest : public ::testing::Test {
 protected:
  Journal journal;
  engine::Application app;
};

TEST_F(RefTest, EmptiesForObjectTransformAndComponentsOfADestroyedTree) {
  SceneObject& root = SceneObject::Create("root");
  SceneObject& child = SceneObject::Create("child", &root.transform());
  Ref<SceneObject> rootRef(root);
  Ref<engine::Transform> childTransform(child.transform());
  Ref<Probe> probe(child.AddComponent<Probe>(journal, "c"));
  // Widening to the base type must keep pointing at the same component.
  Ref<engine::Component> asBase = probe;
  ASSERT_TRUE(rootRef && childTransform && probe && asBase);
  EXPECT_EQ(asBase.Get(), probe.Get());

  // Takes the child and its component along, and the refs read empty with no Step in between.
  engine::DestroyImmediate(root);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childTransform);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(asBase);
  EXPECT_EQ(probe.Get(), nullptr);
}

TEST_F(RefTest, StaleRefNeverSeesTheObjectThatReusesItsSlot) {
  Ref<SceneObject> stale(SceneObject::Create("old"));
  engine::DestroyImmediate(*stale);
  // Ends the frame so the old object can be freed; the eight objects created next then have the
  // chance to take its slot.
  app.Step(0.01);
  for (int i = 0; i < 8; ++i) SceneObject::Create("new");
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.Get(), nullptr);
}

TEST_F(RefTest, CastFindsTheDerivedTypeOrNothing) {
  SceneObject& object = SceneObject::Create("o");
  Ref<engine::Component> base(object.AddComponent<Probe>(journal, "p"));
  EXPECT_TRUE(engine::RefCast<Probe>(base));
  struct Other : engine::Component {};
  EXPECT_FALSE(engine::RefCast<Other>(base));
}

TEST_F(RefTest, ObjectsAreAllFreedAfterTheFrameAndWithTheApplication) {
  // A baseline, because the fixture's own application is already running and may hold objects.
  const std::size_t before = engine::detail::LiveObjectCount();
  {
    engine::Application local;
    SceneObject& root = SceneObject::Create("root");
    SceneObject::Create("child", &root.transform()).AddComponent<Probe>(journal, "p");
    engine::Destroy(root);
    local.Step(0.01);
    // Left alive on purpose: the destructor of local has to free it, while root and child went
    // during the Step.
    SceneObject::Create("kept");
  }
  EXPECT_EQ(engine::detail::LiveObjectCount(), before);
}

}  // namespace
}  // namespace enginetest
