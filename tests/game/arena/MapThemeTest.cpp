// Theme colour controllers, their layers and props, the ambient effects and the scrolling texture.
#include <gtest/gtest.h>

#include <map>

#include "ArenaFixture.h"
#include "engine/math/PlatformRandom.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/map/EnvironmentController.h"
#include "gameplay/map/MapBackgroundColor.h"
#include "gameplay/map/MapWayColor.h"
#include "gameplay/map/MovingTexture.h"
#include "manager/GamePref.h"
#include "toolkit/random/Random.h"

namespace arenatest {
namespace {

// Layers of one colour set, as the theme templates build them.
struct Layers {
  // These pointers own nothing: the objects belong to the scene and are kept here so tests can
  // look at a set's parts by colour id.
  Map::MapWayColor* way = nullptr;
  Map::MapBackgroundColor* background = nullptr;
  engine::SpriteRenderer* waySprite = nullptr;
  engine::ParticleSystem* idleFx = nullptr;
  engine::ParticleSystem* backgroundFx = nullptr;
};

// Fixture for theme controllers. MakeTheme puts its controller in place of the arena's own in hop,
// while map still points at the old one. Tests that steer the colour through map therefore leave
// MakeTheme out, and tests that call it use the returned theme.
class MapThemeTest : public ArenaTest {
 protected:
  // A colour controller of type T with way and background layers for ids.
  template <class T>
  T& MakeTheme(std::vector<int> ids) {
    T& theme = Child<T>("Theme");
    hop.mapColorController = &theme;
    engine::Transform& parent = static_cast<Map::MapColorController&>(theme).transform();
    for (int id : ids) {
      Layers l;
      // Lasts for one pass of the loop, so a colour set has its layers and effects assigned by the
      // time the scope closes.
      engine::BuildScope scope;
      auto& wayObject = engine::SceneObject::Create("Way " + std::to_string(id), &parent);
      l.waySprite = &engine::SceneObject::Create("Road", &wayObject.transform()).AddComponent<engine::SpriteRenderer>();
      // The Road sprite already exists at this point. Nothing assigns it to the fade group by
      // hand, and WayShown depends on its alpha following the fade.
      wayObject.AddComponent<Vel_Package::FadeGroup>().Reset();
      l.idleFx = &engine::SceneObject::Create("Idle", &wayObject.transform()).AddComponent<engine::ParticleSystem>();
      l.way = &wayObject.AddComponent<Map::MapWayColor>();
      // Reset comes before the fields below, so it cannot undo them. The same order is kept for
      // the background.
      l.way->Reset();
      l.way->usingFXIdleWay = true;
      l.way->fxIdleWay = l.idleFx;
      auto& bgObject = engine::SceneObject::Create("Background " + std::to_string(id), &parent);
      // Added ahead of the background component, whose GroupColor() BackgroundShown reads without
      // anything here having assigned it.
      bgObject.AddComponent<engine::CanvasGroup>();
      l.backgroundFx = &engine::SceneObject::Create("Sky", &bgObject.transform()).AddComponent<engine::ParticleSystem>();
      l.background = &bgObject.AddComponent<Map::MapBackgroundColor>();
      l.background->Reset();
      l.background->usingFXBackground = true;
      l.background->fxBackground = l.backgroundFx;
      // Makes the sky effect stop once its background has been hidden; the first cross-fade test
      // checks this for the old colour.
      l.background->disableFXBgAfterHide = true;
      static_cast<Map::MapColorController&>(theme).mapWayColors.emplace_back(l.way);
      static_cast<Map::MapColorController&>(theme).mapBackgroundColors.emplace_back(l.background);
      layers[id] = l;
    }
    return theme;
  }

  static engine::SkeletonAnimation& Prop(engine::SceneObject& object, std::vector<std::string> skins) {
    auto& prop = object.AddComponent<engine::SkeletonAnimation>();
    // Skins have no content, as the tests compare names through drawnSkin().
    for (auto& skin : skins) prop.skeleton.skins[skin] = {};
    return prop;
  }

  // Alpha has to be exactly 1, so a way still fading in does not count as shown. The id must be
  // one given to MakeTheme: for another, the map would add an entry of null pointers.
  bool WayShown(int id) { return layers[id].way->gameObject().activeSelf() && layers[id].waySprite->color.a == 1; }
  bool BackgroundShown(int id) {
    return layers[id].background->gameObject().activeSelf() && layers[id].background->GroupColor()->alpha == 1;
  }

  std::map<int, Layers> layers;
};

// About 1000 of the 4000 draws should fall on each colour. The tolerance of 0.03 is 120 draws,
// more than four standard deviations, and the seed makes the outcome repeatable.
TEST_F(MapThemeTest, FreshRunStartsOnAnyColourSetWithEqualChance) {
  auto& theme = MakeTheme<Map::Map1ColorController>({1, 2, 3, 4});
  Vel_Package::Random::Seed(11);
  std::map<int, int> counts;
  for (int i = 0; i < 4000; ++i) {
    theme.InitFrom({.resetMapColor = true});
    ++counts[theme.CurrentColorID()];
  }
  // Stops the test if a colour was not drawn, since the loop below goes over the colours found and
  // would not notice a missing one.
  ASSERT_EQ(counts.size(), 4u);
  for (auto [id, n] : counts) EXPECT_NEAR(n / 4000.0, 0.25, 0.03) << id;
}

TEST_F(MapThemeTest, RevivedRunKeepsItsSavedColourAndStartsWithEveryLayerHidden) {
  auto& theme = MakeTheme<Map::Map1ColorController>({1, 2, 3, 4});
  // Gives InitFrom something to hide. Without it, the checks could pass on layers that had been
  // hidden from the start.
  layers[2].way->ShowColor();
  // InitStartColor is left out on purpose: choosing the saved colour 3 must not show its layers
  // yet, so 3 is expected hidden like the rest.
  theme.InitFrom({.resetMapColor = false, .currentMapColor = 3});
  EXPECT_EQ(theme.CurrentColorID(), 3);
  for (auto& [id, l] : layers) {
    EXPECT_FALSE(l.way->gameObject().activeSelf()) << id;
    EXPECT_FALSE(l.background->gameObject().activeSelf()) << id;
    EXPECT_EQ(l.waySprite->color.a, 0) << id;
  }
}

TEST_F(MapThemeTest, InitReadsTheSavedColourOfTheRunProgressRecord) {
  auto& theme = MakeTheme<Map::Map1ColorController>({1, 2, 3, 4});
  // This is the shared record, not a copy, so what is written here is what Init reads.
  Ryzo::Scripts::Manager::PlayingStatus& status = Ryzo::Scripts::Manager::GamePref::PlayingStatus();
  status.ResetMapColor = false;
  status.CurrentMapColor = 4;
  theme.Init();
  // Comes after Init, which needs the values, and before the check, so the saved colour does not
  // leak into other tests.
  status.Reset();
  EXPECT_EQ(theme.CurrentColorID(), 4);
}

TEST_F(MapThemeTest, StartColourShowsAtOnceWithoutTheIdleEffectWhichComesWithTheFirstCrossFade) {
  auto& theme = MakeTheme<Map::Map1ColorController>({1, 2, 3, 4});
  theme.InitFrom({.resetMapColor = false, .currentMapColor = 2});
  // Shows the layers without a frame having run, so the checks that follow see the state this call
  // itself leaves.
  theme.InitStartColor(2);
  EXPECT_TRUE(WayShown(2));
  EXPECT_TRUE(BackgroundShown(2));
  EXPECT_TRUE(layers[2].backgroundFx->isPlaying());
  EXPECT_FALSE(layers[2].idleFx->isPlaying());

  // The arguments are the old colour, the new colour and the run time of the change. Nothing
  // happens until the clock reaches 5 s; the frame run there switches the id and starts the idle
  // effect, and the following 0.3 s step finishes the fade.
  theme.UpdateColor(2, 4, 5.0f);
  EXPECT_EQ(theme.CurrentColorID(), 2) << "only scheduled";
  At(5.0f);
  EXPECT_EQ(theme.CurrentColorID(), 4);
  EXPECT_TRUE(layers[4].idleFx->isPlaying());
  EXPECT_FALSE(layers[4].backgroundFx->isPlaying()) << "the background effect waits for the fade-in";
  app.Step(0.3);
  EXPECT_TRUE(WayShown(4));
  EXPECT_TRUE(BackgroundShown(4));
  EXPECT_TRUE(layers[4].backgroundFx->isPlaying());
  EXPECT_FALSE(layers[2].way->gameObject().activeSelf());
  EXPECT_FALSE(layers[2].background->gameObject().activeSelf());
  EXPECT_FALSE(layers[2].backgroundFx->isPlaying()) << "stopped after the hide as authored";
}

// The second change brings back colour 1 while the first is still hiding it. At 3.1 s the first
// fade has run for one frame plus 0.05 s, about 0.067 s, well short of the 0.3 s other tests allow
// for a fade. If its hide were left to finish, it would switch colour 1 off again.
TEST_F(MapThemeTest, BackToBackCrossFadesEndOnTheLastColour) {
  auto& theme = MakeTheme<Map::Map1ColorController>({1, 2, 3, 4});
  theme.InitFrom({.resetMapColor = false, .currentMapColor = 1});
  theme.InitStartColor(1);
  theme.UpdateColor(1, 2, 3.0f);
  theme.UpdateColor(2, 1, 3.1f);
  At(3.0f);
  app.Step(0.05);
  At(3.1f);
  // Long enough for leftovers of the first fade to finish too, so a late hide would show up in the
  // checks.
  app.Step(0.4);
  EXPECT_TRUE(WayShown(1));
  EXPECT_TRUE(BackgroundShown(1));
  EXPECT_FALSE(layers[2].way->gameObject().activeSelf());
}

// Five colour sets but four skins: id 5 is a valid colour with nothing for the boat to change to.
TEST_F(MapThemeTest, BoatSkinFollowsColourIdsOneToFour) {
  auto& theme = MakeTheme<Map::Map2ColorController>({1, 2, 3, 4, 5});
  auto& boat = Prop(engine::SceneObject::Create("Boat", &root.transform()), {"dawn", "noon", "dusk", "night"});
  theme.boatSkeleton = &boat;
  theme.color1Skin = "dawn";
  theme.color2Skin = "noon";
  theme.color3Skin = "dusk";
  theme.color4Skin = "night";
  theme.InitStartColor(3);
  EXPECT_EQ(boat.drawnSkin(), "dusk");
  theme.UpdateColor(3, 1, 2.0f);
  theme.UpdateColor(1, 5, 4.0f);
  At(2.0f);
  EXPECT_EQ(boat.drawnSkin(), "dawn") << "switched in the frame of the change";
  At(4.0f);
  EXPECT_EQ(theme.CurrentColorID(), 5);
  EXPECT_EQ(boat.drawnSkin(), "dawn") << "an id without a skin leaves the boat as it is";
}

TEST_F(MapThemeTest, BranchesAndPetalsAreWhiteForOneAndFourPinkOtherwise) {
  auto& theme = MakeTheme<Map::Map3ColorController>({1, 2, 3, 4});
  auto& left = Prop(engine::SceneObject::Create("BranchL", &root.transform()), {"white", "pink"});
  auto& right = Prop(engine::SceneObject::Create("BranchR", &root.transform()), {"white", "pink"});
  theme.branchLeftSkeletons = &left;
  theme.branchRightSkeletons = &right;
  theme.whiteSkin = "white";
  theme.pinkSkin = "pink";
  auto& environment = Child<Map::EnvironmentMap3Controller>("Environment");
  auto& white = engine::SceneObject::Create("White", &environment.transform()).AddComponent<engine::ParticleSystem>();
  auto& pink = engine::SceneObject::Create("Pink", &environment.transform()).AddComponent<engine::ParticleSystem>();
  environment.whitePetalFX = &white;
  environment.pinkPetalFX = &pink;
  // Going 1, 2, 3, 4 covers a switch from white to pink, a step that stays pink, and the switch
  // back to white.
  for (int id : {1, 2, 3, 4}) {
    theme.InitStartColor(id);
    // Gives the props and the petal effects a frame to follow the new colour before they are
    // checked.
    app.Step(kFrame);
    const bool isWhite = id == 1 || id == 4;
    EXPECT_EQ(left.drawnSkin(), isWhite ? "white" : "pink") << id;
    EXPECT_EQ(right.drawnSkin(), left.drawnSkin()) << id;
    EXPECT_EQ(white.isPlaying(), isWhite) << id;
    EXPECT_EQ(pink.isPlaying(), !isWhite) << id;
  }
}

// Adds the meteor environment to the arena. The colour is steered through map, which is still
// hop's controller here because no theme is made.
class MeteorTest : public MapThemeTest {
 protected:
  MeteorTest() {
    environment = &Child<Map::EnvironmentMap1Controller>("Environment");
    meteor = &engine::SceneObject::Create("Meteor", &environment->transform()).AddComponent<engine::ParticleSystem>();
    // Starts switched off, so the check that it is active after a fall proves that the controller
    // turned it on.
    meteor->gameObject().SetActive(false);
    environment->meteorFX = meteor;
  }
  // Seconds of game time until the meteor next starts, or -1 within limit.
  float UntilMeteor(float limit) {
    // Counting plays notices a start even when the meteor was already playing, which isPlaying()
    // could not tell apart.
    const int before = meteor->playCount();
    for (float t = 0; t < limit; t += 0.02f) {
      app.Step(0.02);
      // t is the time before this step, so one step is added. The result is therefore exact to
      // about 0.02 s.
      if (meteor->playCount() != before) return t + 0.02f;
    }
    return -1;
  }
  Map::EnvironmentMap1Controller* environment = nullptr;
  engine::ParticleSystem* meteor = nullptr;
};

TEST_F(MeteorTest, MeteorsFallEverySevenToTenSecondsOnlyWhileColourFourShows) {
  engine::PlatformRandom::Seed(5);
  map->SetCurrentColorID(2);
  // 30 s is three times the longest gap, so a countdown running under colour 2 would have fired by
  // now.
  EXPECT_EQ(UntilMeteor(30), -1) << "never outside colour 4";
  map->SetCurrentColorID(4);
  for (int i = 0; i < 5; ++i) {
    // The limit of 12 s lies above the longest gap of 10 s. If no meteor comes, the result is -1
    // and the lower bound fails. The margin of 0.05 s allows for the step size.
    const float gap = UntilMeteor(12);
    EXPECT_GE(gap, 7.0f - 0.05f);
    EXPECT_LE(gap, 10.0f + 0.05f);
    EXPECT_TRUE(meteor->gameObject().activeSelf());
  }
  map->SetCurrentColorID(1);
  app.Step(0.02);
  EXPECT_FALSE(meteor->isPlaying()) << "stopped when the colour leaves 4";
}

TEST_F(MeteorTest, CountdownPausesWhileAnotherColourShows) {
  // Equal ends leave nothing to chance: the delay is 2 s.
  environment->rangeTimerShowFX[0] = environment->rangeTimerShowFX[1] = 2;
  map->SetCurrentColorID(4);
  app.Step(0.02);  // first frame draws the delay
  for (int i = 0; i < 50; ++i) app.Step(0.02);  // 1 s counted
  map->SetCurrentColorID(3);
  // 4 s under colour 3, well over the 1 s left. A countdown that ran on would be over by now, and
  // one that started afresh would need about 2 s after the return to colour 4; a paused one needs
  // 1 s.
  for (int i = 0; i < 200; ++i) app.Step(0.02);
  map->SetCurrentColorID(4);
  const float rest = UntilMeteor(3);
  EXPECT_NEAR(rest, 1.0f, 0.05f);
}

TEST_F(MapThemeTest, SideEffectsFireTogetherWhateverTheColour) {
  auto& environment = Child<Map::EnvironmentMap2Controller>("Environment");
  auto& leftFx = engine::SceneObject::Create("L", &environment.transform()).AddComponent<engine::ParticleSystem>();
  auto& rightFx = engine::SceneObject::Create("R", &environment.transform()).AddComponent<engine::ParticleSystem>();
  environment.leftFX = &leftFx;
  environment.rightFX = &rightFx;
  environment.rangeTimerShowFX[0] = environment.rangeTimerShowFX[1] = 1;
  map->SetCurrentColorID(2);
  // 60 steps make 1.2 s, past the 1 s delay but short of a second one, so exactly one play is
  // expected on both sides.
  for (int i = 0; i < 60; ++i) app.Step(0.02);
  EXPECT_EQ(leftFx.playCount(), 1);
  EXPECT_EQ(rightFx.playCount(), 1);
}

// The calls go to the parent effect alone; the child is checked because it has to start and stop
// along with it.
TEST_F(MapThemeTest, HighlightEffectPlaysAndStopsWithItsChildren) {
  auto& environment = Child<Map::EnvironmentMap2Controller>("Environment");
  auto& fx = engine::SceneObject::Create("Highlight", &environment.transform()).AddComponent<engine::ParticleSystem>();
  auto& child = engine::SceneObject::Create("Rays", &fx.transform()).AddComponent<engine::ParticleSystem>();
  environment.highLightFX = &fx;
  environment.SetHighlightFX(true);
  EXPECT_TRUE(child.isPlaying());
  environment.SetHighlightFX(false);
  EXPECT_FALSE(child.isPlaying());
  EXPECT_FALSE(fx.isPlaying());
}

TEST_F(MapThemeTest, TextureScrollsWithTheRunClockOutsideReadyOnly) {
  auto& floor = engine::SceneObject::Create("Floor", &root.transform());
  auto& sprite = floor.AddComponent<engine::SpriteRenderer>();
  floor.AddComponent<Map::MovingTexture>();
  hop.SetCurrentGameState(Main::GameState::Ready);
  At(3.0f);
  EXPECT_EQ(sprite.mainTextureOffset.y, 0.0f) << "stands still in Ready";
  hop.SetCurrentGameState(Main::GameState::Playing);
  At(4.0f);
  // The offset is the clock times -0.05, here -0.2. It comes from the clock itself and not from
  // summed frames: adding up the second since the Ready check would give -0.05.
  EXPECT_FLOAT_EQ(sprite.mainTextureOffset.y, 4.0f * -0.05f);
  hop.SetCurrentGameState(Main::GameState::End);
  At(4.0f);  // after a fall the clock stops, and so does the texture
  app.Step(kFrame);
  EXPECT_FLOAT_EQ(sprite.mainTextureOffset.y, 4.0f * -0.05f);
}

}  // namespace
}  // namespace arenatest
