/*
 * Tests a pool that hands out ready-made scene objects by tag. A test describes its pools, lets
 * one frame pass so that they are filled, and then spawns and returns objects through static
 * functions. The templates number their copies, so an object's name shows its place in the queue
 * and the counter shows how many copies were built. Objects leave from the front and return to the
 * back, and an empty queue is refilled with a batch of the pool's configured size.
 */
#include "toolkit/VelPooler.h"

#include <gmock/gmock.h>
#include <glm/gtc/quaternion.hpp>

#include "EngineFixture.h"
#include "engine/core/Lifetime.h"

namespace toolkit_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Vel_Package::Pool;
using Vel_Package::VelPooler;

class PoolerTest : public EngineTest {
 protected:
  // A template that names its copies in order, so tests can tell them apart.
  engine::Template<engine::SceneObject> Counted(std::string tag, int& made) {
    // The tag is copied because the template is called long after this function returns. The
    // counter is held by reference and has to outlive every refill. It is raised before use, so
    // names start at 1.
    return [tag, &made]() -> engine::SceneObject& {
      return engine::SceneObject::Create(tag + " " + std::to_string(++made));
    };
  }

  VelPooler& MakePooler(std::vector<Pool> pools) {
    auto& pooler = engine::SceneObject::Create("Pooler").AddComponent<VelPooler>();
    // Has to happen before the first Step, since the pools are read then and not in AddComponent.
    pooler.pools = std::move(pools);
    Step();  // Start fills the pools
    return pooler;
  }

  static std::string Spawn(std::string_view tag) {
    engine::SceneObject* object = VelPooler::SpawnFromPool(tag, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // Turns a refused spawn into text, so it can be compared like a name.
    return object ? object->name() : "none";
  }

  int tiles = 0;
};

TEST_F(PoolerTest, FillsInactiveCopiesUnderItselfAndGrowsBySize) {
  VelPooler& pooler = MakePooler({{.tag = "Tile", .prefab = Counted("Tile", tiles), .size = 3}});
  ASSERT_EQ(pooler.gameObject().childCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(pooler.gameObject().GetChild(i).activeSelf());

  std::vector<std::string> handed;
  for (int i = 0; i < 4; ++i) handed.push_back(Spawn("Tile"));
  EXPECT_THAT(handed, ElementsAre("Tile 1", "Tile 2", "Tile 3", "Tile 4"));
  // The fourth spawn found the queue empty and built three more, 3 + 3 = 6. Copies 5 and 6 are
  // still waiting, so the next two spawns build nothing and the seventh brings the total to 9.
  EXPECT_EQ(tiles, 6);
  Spawn("Tile");
  Spawn("Tile");
  EXPECT_EQ(tiles, 6);
  Spawn("Tile");
  EXPECT_EQ(tiles, 9);
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(PoolerTest, SpawnActivatesAndPlacesTheCopy) {
  MakePooler({{.tag = "Gem", .prefab = Counted("Gem", tiles), .size = 1}});
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  engine::SceneObject* gem = VelPooler::SpawnFromPool("Gem", {1, 2, 3}, turned);
  ASSERT_NE(gem, nullptr);
  EXPECT_TRUE(gem->activeInHierarchy());
  EXPECT_EQ(gem->transform().position(), glm::vec3(1, 2, 3));
  // For unit quaternions a dot product near 1 means the same orientation; the tolerance absorbs
  // rounding.
  EXPECT_NEAR(glm::dot(gem->transform().rotation(), turned), 1.0f, 1e-5f);

  auto& holder = engine::SceneObject::Create("Holder");
  holder.transform().SetPositionAndRotation({5, 0, 7}, turned);
  // The only copy is still in use, so this spawn also has to grow the pool. This overload parents
  // the copy to the given transform and gives it the same pose.
  engine::SceneObject* second = VelPooler::SpawnFromPool("Gem", holder.transform());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parent(), &holder);
  EXPECT_NEAR(glm::distance(second->transform().position(), glm::vec3(5, 0, 7)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(second->transform().rotation(), turned), 1.0f, 1e-5f);
}

TEST_F(PoolerTest, ReturnedObjectsQueueBehindTheWaitingOnes) {
  MakePooler({{.tag = "Tile", .prefab = Counted("Tile", tiles), .size = 3}});
  engine::SceneObject* first = VelPooler::SpawnFromPool("Tile", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  ASSERT_NE(first, nullptr);
  auto& elsewhere = engine::SceneObject::Create("Elsewhere");
  // Moved away from the pooler to show that returning an object does not reparent it.
  first->transform().SetParent(&elsewhere.transform());

  VelPooler::AddToPool("Tile", *first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), &elsewhere);  // keeps its parent
  // The returned copy queues behind the two that were never used, so it comes out third, and the
  // counter stays at 3 because it is reused.
  EXPECT_EQ(Spawn("Tile"), "Tile 2");
  EXPECT_EQ(Spawn("Tile"), "Tile 3");
  EXPECT_EQ(Spawn("Tile"), "Tile 1");
  EXPECT_EQ(tiles, 3);
}

TEST_F(PoolerTest, UnknownTagsWarnAndChangeNothing) {
  MakePooler({{.tag = "Tile", .prefab = Counted("Tile", tiles), .size = 2}});
  auto& stray = engine::SceneObject::Create("Stray");
  // Tags are case sensitive, so "tile" does not find "Tile".
  EXPECT_EQ(VelPooler::SpawnFromPool("tile", glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(VelPooler::SpawnFromPool("Coin", stray.transform()), nullptr);
  VelPooler::AddToPool("Coin", stray);
  // With an unknown tag the object is left as it was, not deactivated.
  EXPECT_TRUE(stray.activeSelf());
  EXPECT_THAT(log.Texts(), ElementsAre("Tag not exist in pool.", "Tag not exist in pool.", "Tag not exist in pool."));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning);
  // The refused calls took nothing from the existing queue.
  EXPECT_EQ(Spawn("Tile"), "Tile 1");
}

TEST_F(PoolerTest, DuplicateTagStopsTheFilling) {
  int gems = 0, coins = 0;
  MakePooler({{.tag = "Gem", .prefab = Counted("Gem", gems), .size = 2},
              {.tag = "Gem", .prefab = Counted("Gem", gems), .size = 5},
              {.tag = "Coin", .prefab = Counted("Coin", coins), .size = 2}});
  // Only the first Gem entry is filled. The repeated tag ends the filling, so the Coin entry
  // behind it never becomes a pool and its tag stays unknown.
  EXPECT_EQ(gems, 2);
  EXPECT_EQ(coins, 0);
  // Drops whatever the filling logged, so that the next check sees only the warning from the
  // spawn.
  log.Clear();
  EXPECT_EQ(Spawn("Coin"), "none");
  EXPECT_THAT(log.Texts(), ElementsAre("Tag not exist in pool."));
}

TEST_F(PoolerTest, CopiesDestroyedWhileWaitingAreNotHandedOut) {
  VelPooler& pooler = MakePooler({{.tag = "Tile", .prefab = Counted("Tile", tiles), .size = 2}});
  // The first child is "Tile 1", the copy at the front of the queue.
  engine::DestroyImmediate(pooler.gameObject().GetChild(0));
  EXPECT_EQ(Spawn("Tile"), "Tile 2");
  // Skipping the dead copy and handing out "Tile 2" emptied the queue, so this spawn builds a new
  // batch that starts with "Tile 3".
  EXPECT_EQ(Spawn("Tile"), "Tile 3");
}

}  // namespace
}  // namespace toolkit_test
