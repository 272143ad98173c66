// The tile template sets up its fade groups itself; they must list exactly what the authoring set-up
// (FadeGroup::Reset) would have collected, in the same order, for every theme.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "gameplay/arena/tile/TileColor.h"
#include "scenes/TileTemplate.h"
#include "toolkit/fade/FadeGroup.h"

namespace {

using Ryzo::Scripts::Manager::MapType;
using Ryzo::Scripts::Gameplay::Arena::Tile::TileColor;
using Vel_Package::FadeGroup;
using Vel_Package::FadeObjectBase;

std::vector<FadeObjectBase*> Listed(const FadeGroup& group) {
  std::vector<FadeObjectBase*> out;
  for (const auto& object : group.AllFadedObject()) out.push_back(object.Get());
  return out;
}

// Every T in a fresh tile look of each theme (the looks stay in the running application).
template <class T>
std::vector<T*> InATileOfEveryTheme() {
  std::vector<T*> found;
  for (MapType theme : {MapType::Map1, MapType::Map2, MapType::Map3}) {
    auto& look = engine::Instantiate(Ryzo::Scripts::Scenes::TileLookTemplate(theme));
    const auto parts = look.gameObject().GetComponentsInChildren<T>(true);
    EXPECT_FALSE(parts.empty()) << "theme " << static_cast<int>(theme);
    found.insert(found.end(), parts.begin(), parts.end());
  }
  return found;
}

TEST(TileTemplateTest, FadeGroupsListWhatTheAuthoringSetUpWouldCollect) {
  engine::Application app;
  for (FadeGroup* group : InATileOfEveryTheme<FadeGroup>()) {
    const auto built = Listed(*group);
    EXPECT_FALSE(built.empty()) << group->gameObject().name();
    EXPECT_TRUE(group->IsInitialized());
    group->Reset();
    EXPECT_EQ(built, Listed(*group)) << group->gameObject().name() << ": no fade object added or missed";
  }
}

// The template fills each colour variant's references itself; they must be what the authoring set-up
// (TileColor::Reset: id from the name, glow, light and dark under the first child) finds.
TEST(TileTemplateTest, ColourVariantsReferWhatTheAuthoringSetUpWouldFind) {
  engine::Application app;
  for (TileColor* variant : InATileOfEveryTheme<TileColor>()) {
    const int id = variant->colorID;
    const auto fx = variant->fxColor;
    const auto light = variant->lightColor;
    const auto dark = variant->darkColor;
    const auto group = variant->groupColor;
    ASSERT_TRUE(fx && light && dark && group) << variant->gameObject().name();
    variant->Reset();
    EXPECT_EQ(id, variant->colorID) << variant->gameObject().name();
    EXPECT_EQ(fx, variant->fxColor) << variant->gameObject().name();
    EXPECT_EQ(light, variant->lightColor) << variant->gameObject().name();
    EXPECT_EQ(dark, variant->darkColor) << variant->gameObject().name();
    EXPECT_EQ(group, variant->groupColor) << variant->gameObject().name();
  }
}

}  // namespace
