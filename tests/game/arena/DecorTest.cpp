// Decorations: where they stand, when they are seen, how they follow the map's colour changes.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "ArenaFixture.h"
#include "engine/math/PlatformRandom.h"
#include "gameplay/arena/decor/ArenaDecorController.h"
#include "gameplay/arena/decor/ArenaDecorGenerator.h"
#include "gameplay/arena/decor/DecorColorObject.h"
#include "gameplay/arena/decor/DecorHop.h"
#include "levels/BeatMapText.h"
#include "toolkit/random/Random.h"

namespace arenatest {
namespace {

namespace Decor = Ryzo::Scripts::Gameplay::Arena::Decor;
using Decor::DecorState;

// A decoration template: a sprite per colour id 1..4 under its visible part.
Decor::DecorHop& BuildDecor() {
  // Serves as a prefab: the generator is given this function itself, so a decoration built from it
  // starts from fresh objects rather than a copy of a shared one.
  auto& object = engine::SceneObject::Create("Decor");
  auto& decor = object.AddComponent<Decor::DecorHop>();
  auto& visible = engine::SceneObject::Create("Renderers", &object.transform());
  decor.renderers = &visible.transform();
  for (int id = 1; id <= 4; ++id) {
    auto& sprite = engine::SceneObject::Create("Color " + std::to_string(id), &visible.transform());
    // The renderer goes on before the colour component. Nothing here hands it over by assignment,
    // yet the tests read it back through SpriteRenderer().
    sprite.AddComponent<engine::SpriteRenderer>();
    auto& color = sprite.AddComponent<Decor::DecorColorSprite>();
    color.Reset();
    // Set after Reset, so nothing Reset does to the id can stick. FindColor looks a sprite up by
    // this id.
    color.colorID = id;
    decor.decorColors.emplace_back(color);
  }
  return decor;
}

// Fixture for decorations on top of the arena. A test calls SetLevel first, because the generator
// places decorations from the level's marks, then StartRun, or generator->Init() alone when only
// the placing is checked. Switches such as randomDirection have to be set before that Init.
class DecorTest : public ArenaTest {
 protected:
  DecorTest() {
    decors = &Child<Decor::ArenaDecorController>("Decors");
    hop.arenaDecorController = decors;
    generator = &Child<Decor::ArenaDecorGenerator>("DecorGenerator");
    hop.arenaDecorGenerator = generator;
    generator->decorShowLeftSide = &engine::SceneObject::Create("Left", &root.transform()).transform();
    generator->decorShowRightSide = &engine::SceneObject::Create("Right", &root.transform()).transform();
    generator->decorPrefabs = {BuildDecor};
    // With half a second to a beat, "one beat later" than 20 s is 20.5 s and "half a beat later"
    // than 10 s is 10.25 s. These values are exact in binary, so the tests can compare times with
    // ==.
    hop.SetBeatDuration(0.5f);
  }

  // A level with decoration marks at the given times and sides.
  void SetLevel(const std::string& decorValues) {
    Ryzo::Scripts::Levels::test::BeatMapText text = Ryzo::Scripts::Levels::test::SmallLevel();
    // The values are pairs of time and side, 0 for left and 1 for right: "4,0,6,1" puts one
    // decoration on the left at 4 s and one on the right at 6 s. The text has to stay readable as
    // a level, as the result of FromText is dereferenced straight away.
    text.marks[2].values = decorValues;
    auto raw = std::make_shared<const Ryzo::Scripts::Levels::OnsetRawData>(
        *Ryzo::Scripts::Levels::OnsetRawData::FromText(text.Text()));
    auto level = std::make_unique<Ryzo::Scripts::Levels::HopMusicData>(raw);
    level->InitFromRawData();
    hop.SetMainData(std::move(level));
  }

  // The order matters: the clock is set before anything is generated, and decorations exist before
  // they get a colour and a phase. UpdateDecors is called by hand, so tests can read the phases at
  // seekTime without running a frame.
  void StartRun(float seekTime) {
    hop.SetTimePlaying(seekTime);
    generator->Init();
    decors->Init();
    decors->InitStartColor(map->CurrentColorID());
    decors->UpdateDecors();
    hop.SetCurrentGameState(Main::GameState::Playing);
  }

  // The cast holds because BuildDecor adds nothing but DecorColorSprite; id has to be one of its 1
  // to 4.
  static engine::SpriteRenderer& Sprite(Decor::DecorHop& decor, int id) {
    return *static_cast<Decor::DecorColorSprite*>(decor.FindColor(id))->SpriteRenderer();
  }
  // A sprite can be hidden by an inactive object or by zero alpha, so both are checked. One still
  // partly faded counts as shown.
  static bool Shown(Decor::DecorHop& decor, int id) {
    return Sprite(decor, id).gameObject().activeInHierarchy() && Sprite(decor, id).color.a > 0;
  }

  Decor::ArenaDecorController* decors = nullptr;
  Decor::ArenaDecorGenerator* generator = nullptr;
};

// The window runs from 2.25 s before the mark's time to 0.15 s after it: for 20 s that is 17.75 to
// 20.15. The cases stand on both edges and 0.01 s before them, and the start belongs to the window
// while the end does not.
TEST_F(DecorTest, DecorationIsSeenFromItsStartTimeUntilJustAfterItsTime) {
  SetLevel("20,0");
  StartRun(0);
  ASSERT_EQ(decors->DecorShows().size(), 1u);
  Decor::DecorHop& decor = *decors->DecorShows()[0];
  struct Case {
    float t;
    DecorState state;
  };
  for (const Case& c : {Case{17.74f, DecorState::None}, Case{17.75f, DecorState::Start}, Case{20.14f, DecorState::Start},
                        Case{20.15f, DecorState::NotExist}}) {
    At(c.t);
    EXPECT_EQ(decor.DecorState(), c.state) << c.t;
  }
  EXPECT_FALSE(decor.gameObject().activeSelf());
}

// At 20.5 s the mark at 21 is inside its window (18.75 to 21.15), while the one at 25 does not
// open until 22.75. The states are read right after StartRun, with no frame in between.
TEST_F(DecorTest, RevivedRunShowsDecorationsInTheirCurrentPhase) {
  SetLevel("20,0,21,1,25,0");
  StartRun(20.5f);
  std::map<float, DecorState> states;
  for (const auto& d : decors->DecorShows()) states[d->Timestamp()] = d->DecorState();
  EXPECT_EQ(states[20], DecorState::None) << "removed at 20.15, before the revive";
  EXPECT_EQ(states[21], DecorState::Start);
  EXPECT_EQ(states[25], DecorState::None);
}

TEST_F(DecorTest, DecorationsStandOnTheirSideAtThePathPointOfTheirTime) {
  SetLevel("4,0,6,1");
  // Without this the side need not follow the mark, and the checks below tie side 1 to positive x.
  generator->randomDirection = false;
  StartRun(0);
  for (const auto& ref : decors->DecorShows()) {
    Decor::DecorHop& decor = *ref;
    const bool right = decor.Timestamp() == 6;
    const float x = decor.transform().position().x;
    EXPECT_GE(std::abs(x), 25.0f);
    EXPECT_LE(std::abs(x), 35.0f);
    EXPECT_EQ(x > 0, right);
    EXPECT_NEAR(decor.transform().position().z, decor.Timestamp() * hop.ConfigFields().runSpeed, 1e-3f);
    EXPECT_EQ(decor.transform().parent(), right ? generator->DecorShowRightSide() : generator->DecorShowLeftSide());
    // Templates are made for the left: left ones keep their orientation, right ones are turned round.
    const float yaw = decor.Renderers()->localEulerAngles().y;
    EXPECT_NEAR(yaw, right ? 180.0f : 0.0f, 1e-3f);
  }
}

// The shares add up to 1, and 4/9 = 2/3 * 2/3 and 2/9 = 2/3 * 1/3, which fits a chance of 2/3 for
// a first extra and 1/3 for a second one after it. A tolerance of 0.08 is 24 of the 300 runs,
// about three standard deviations.
TEST_F(DecorTest, MoreDecorationsFollowOnTheNextTwoBeatsAtMost) {
  generator->spawnMoreDecors = true;
  SetLevel("20,0");
  engine::PlatformRandom::Seed(7);
  std::map<int, int> extraCounts;
  for (int run = 0; run < 300; ++run) {
    // The list still refers to the objects destroyed in the last pass, so it is emptied before
    // Init adds new ones.
    decors->DecorShows().clear();
    generator->Init();
    int extra = 0;
    for (const auto& d : decors->DecorShows()) {
      const float t = d->Timestamp();
      EXPECT_TRUE(t == 20.0f || t == 20.5f || t == 21.0f) << t;
      EXPECT_LT(d->XPosition(), 0) << "same side";
      if (t > 20) ++extra;
      engine::DestroyImmediate(d->gameObject());
    }
    ++extraCounts[extra];
  }
  // None with 1/3, one with 4/9, two with 2/9.
  EXPECT_NEAR(extraCounts[0] / 300.0, 1.0 / 3, 0.08);
  EXPECT_NEAR(extraCounts[1] / 300.0, 4.0 / 9, 0.08);
  EXPECT_NEAR(extraCounts[2] / 300.0, 2.0 / 9, 0.08);
}

TEST_F(DecorTest, DecorationsAboveComeHalfABeatOrABeatLater) {
  generator->spawnAboveDecors = true;
  generator->decorAbovePrefabs = {BuildDecor};
  SetLevel("10,1");
  Vel_Package::Random::Seed(3);
  engine::PlatformRandom::Seed(3);
  std::map<float, int> times;
  for (int run = 0; run < 100; ++run) {
    decors->DecorShows().clear();
    generator->Init();
    for (const auto& d : decors->DecorShows()) {
      ++times[d->Timestamp()];
      engine::DestroyImmediate(d->gameObject());
    }
  }
  // Exactly one per run stands at the mark's own time, so an extra one placed there would push the
  // count past 100. Together with the size check below, this leaves 10.25 and 10.5 as the sole
  // other times.
  EXPECT_EQ(times[10.0f], 100);
  EXPECT_GT(times[10.25f], 0);
  EXPECT_GT(times[10.5f], 0);
  EXPECT_EQ(times.size(), 3u);
}

TEST_F(DecorTest, ComesIntoViewFadingInTheMapsCurrentColour) {
  SetLevel("5,0");
  StartRun(0);
  map->SetCurrentColorID(3);
  Decor::DecorHop& decor = *decors->DecorShows()[0];
  // 5 - 2.25 = 2.75, the first moment in view. The map turned to colour 3 after StartRun had given
  // out colour 1, so the decoration must take its colour on entering.
  At(2.75f);
  EXPECT_EQ(decor.CurrentColor()->ColorID(), 3);
  // Steps the tweens while the run clock stays at 2.75; 0.3 s is enough to finish the fade.
  app.Step(0.3);
  EXPECT_TRUE(Shown(decor, 3));
  EXPECT_FLOAT_EQ(Sprite(decor, 3).color.a, 1.0f);
  EXPECT_FALSE(Shown(decor, 1));
}

// The decoration is in view from 19.25 to 21.65, so both changes fall inside its window. The clock
// goes 19.5, 20.1, 20.4, 21.1, passing one change at a time.
TEST_F(DecorTest, TwoColourChangesInViewLeaveOnlyTheSecondColour) {
  SetLevel("21.5,0");
  StartRun(19.5f);
  Decor::DecorHop& decor = *decors->DecorShows()[0];
  decors->UpdateColor(2, 20.0f);
  decors->UpdateColor(3, 21.0f);
  EXPECT_EQ(hop.ActionController()->HopActions().size(), 2u);
  Play(0.6f);  // past 20 s: fading 1 -> 2
  EXPECT_EQ(decor.CurrentColor()->ColorID(), 2);
  Play(0.3f);
  EXPECT_TRUE(Shown(decor, 2));
  EXPECT_FALSE(Shown(decor, 1));
  Play(0.7f);  // past 21 s
  app.Step(0.3);
  EXPECT_TRUE(Shown(decor, 3));
  EXPECT_FALSE(Shown(decor, 2));
  EXPECT_FALSE(Shown(decor, 1));
}

// The clock still stands at 0 when the change is announced, so being in view is judged at the
// change's time, 10.5, not at the present one. The mark at 13 enters at 10.75.
TEST_F(DecorTest, ColourChangesReachOnlyDecorationsInViewAndAhead) {
  SetLevel("10,0,12.5,0,13,1");
  StartRun(0);
  decors->UpdateColor(2, 10.5f);
  // 10 is behind the change; 12.5 is in view at 10.5 (from 10.25); 13 comes into view later.
  EXPECT_EQ(hop.ActionController()->HopActions().size(), 1u);
}

TEST_F(DecorTest, DecorationsStopWhenTheRunLeavesPlaying) {
  SetLevel("5,0");
  StartRun(0);
  hop.SetCurrentGameState(Main::GameState::End);
  // 4 s lies inside the window of 2.75 to 5.15, so in Playing this frame would have moved the
  // state to Start.
  At(4.0f);
  EXPECT_EQ(decors->DecorShows()[0]->DecorState(), DecorState::None);
}

TEST_F(DecorTest, SkeletalDecorationSwitchesSkinAtOnce) {
  auto& object = engine::SceneObject::Create("Tree", &root.transform());
  auto& prop = object.AddComponent<engine::SkeletonAnimation>();
  prop.skeleton.skins = {{"white", {}}, {"pink", {}}};
  auto& color = object.AddComponent<Decor::DecorColorSkeleton>();
  color.skeletonAnimation = &prop;
  color.colorSkin = "pink";
  // No frame is stepped before the check, so a skin that waited for the next update or for a fade
  // would fail here.
  color.SetShowAction();
  EXPECT_EQ(prop.drawnSkin(), "pink");
}

}  // namespace
}  // namespace arenatest
