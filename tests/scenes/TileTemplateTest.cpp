// The tile template sets up its fade groups itself; they must list exactly what the authoring set-up
// (FadeGroup::Reset) would have collected, in the same order, for every theme.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "gameplay/arena/tile/TileHop.h"
#include "scenes/TileTemplate.h"
#include "toolkit/fade/FadeGroup.h"

namespace {

using Ryzo::Scripts::Manager::MapType;
using Vel_Package::FadeGroup;
using Vel_Package::FadeObjectBase;

std::vector<FadeObjectBase*> Listed(const FadeGroup& group) {
  std::vector<FadeObjectBase*> out;
  for (const auto& object : group.AllFadedObject()) out.push_back(object.Get());
  return out;
}

TEST(TileTemplateTest, FadeGroupsListWhatTheAuthoringSetUpWouldCollect) {
  engine::Application app;
  for (MapType theme : {MapType::Map1, MapType::Map2, MapType::Map3}) {
    auto& tile = engine::Instantiate(Ryzo::Scripts::Scenes::TileTemplate(theme));
    const auto groups = tile.gameObject().GetComponentsInChildren<FadeGroup>(true);
    ASSERT_FALSE(groups.empty());
    for (FadeGroup* group : groups) {
      const auto built = Listed(*group);
      EXPECT_FALSE(built.empty()) << group->gameObject().name();
      EXPECT_TRUE(group->IsInitialized());
      group->Reset();
      EXPECT_EQ(built, Listed(*group)) << group->gameObject().name() << ": no fade object added or missed";
    }
  }
}

}  // namespace
