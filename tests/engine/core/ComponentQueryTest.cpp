// Finding components on an object, up its parents and down its children, with and without inactive ones.
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using engine::SceneObject;

// The id tells the tests which component a search returned, so both order and identity can be
// checked by comparing integers.
struct Marker : engine::Component {
  explicit Marker(int id) : id(id) {}
  int id;
};

class ComponentQueryTest : public ::testing::Test {
 protected:
  // root(1) -> a(2) -> a1(3, inactive object) ; root -> b (disabled Marker 4)
  void SetUp() override {
    root.AddComponent<Marker>(1);
    a.AddComponent<Marker>(2);
    a1.AddComponent<Marker>(3);
    a1.SetActive(false);
    b.AddComponent<Marker>(4).SetEnabled(false);
  }
  static std::vector<int> Ids(const std::vector<Marker*>& found) {
    std::vector<int> ids;
    for (const Marker* marker : found) ids.push_back(marker->id);
    return ids;
  }

  // Members are built in this order: the application first, then each parent before the child that
  // takes its transform. Reordering them would use a reference before it is bound.
  engine::Application app;
  SceneObject& root = SceneObject::Create("root");
  SceneObject& a = SceneObject::Create("a", &root.transform());
  SceneObject& a1 = SceneObject::Create("a1", &a.transform());
  SceneObject& b = SceneObject::Create("b", &root.transform());
};

TEST_F(ComponentQueryTest, ChildrenSearchIsDepthFirstAndSkipsInactiveObjectsUnlessAsked) {
  // Marker 3 is missing because a1 is inactive, while the disabled Marker 4 is still found: only
  // the object's state filters. Depth first puts a's subtree before b.
  EXPECT_EQ(Ids(root.GetComponentsInChildren<Marker>()), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(Ids(root.GetComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
  // The object the search starts from is filtered too, so an inactive a1 doesn't find its own
  // Marker.
  EXPECT_EQ(a1.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(a1.GetComponentInChildren<Marker>(true)->id, 3);
  EXPECT_EQ(root.GetComponentInChildren<engine::Transform>(), &root.transform());
}

TEST_F(ComponentQueryTest, ParentSearchStartsAtTheObjectAndWalksUp) {
  EXPECT_EQ(a.GetComponentInParent<Marker>()->id, 2);
  SceneObject& bare = SceneObject::Create("bare", &a.transform());
  EXPECT_EQ(bare.GetComponentInParent<Marker>()->id, 2);
  // This object has no Marker and is inactive through a1, yet the search goes on past both to a.
  SceneObject& under = SceneObject::Create("under", &a1.transform());
  EXPECT_EQ(under.GetComponentInParent<Marker>()->id, 2);  // inactive a1 skipped
  EXPECT_EQ(under.GetComponentInParent<Marker>(true)->id, 3);
}

TEST_F(ComponentQueryTest, DisabledComponentsAreFoundAndDestroyedOnesAreNot) {
  EXPECT_EQ(b.GetComponent<Marker>()->id, 4);
  // Takes effect at once, so the next lookup needs no frame step.
  engine::DestroyImmediate(*b.GetComponent<Marker>());
  EXPECT_EQ(b.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 2u);  // 1 and 2; 3 sits on an inactive object
  EXPECT_EQ(engine::FindObjectOfType<Marker>(true)->id, 1);
  EXPECT_EQ(engine::FindObjectByName("a"), &a);
  EXPECT_EQ(engine::FindObjectByName("a1"), nullptr);
}

}  // namespace
}  // namespace enginetest
