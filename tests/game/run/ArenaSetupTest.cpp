// What Init sets up before the first frame: the colour schedule of the colour-change tiles, the
// drop-beat tiles, the highlight ranges, and everything visible at the start time already shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sstream>
#include <vector>

#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"
#include "game/run/RunFixture.h"
#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/ArenaPathController.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/map/EnvironmentController.h"
#include "gameplay/map/MapColorController.h"
#include "gameplay/map/MapWayColor.h"
#include "levels/OnsetRawData.h"
#include "manager/GamePref.h"
#include "levels/TileSwitchParam.h"
#include "toolkit/random/Random.h"

namespace runtest {
namespace {

namespace Tile = Ryzo::Scripts::Gameplay::Arena::Tile;
namespace Map = Ryzo::Scripts::Gameplay::Map;
using Ryzo::Scripts::Levels::OnsetRawData;

// Gives null when the text does not parse, so callers pass the result straight to Init and assert
// on what that returns.
std::shared_ptr<const OnsetRawData> Level(const std::string& text) {
  auto data = OnsetRawData::FromText(text);
  return data ? std::make_shared<const OnsetRawData>(std::move(*data)) : nullptr;
}

// Reads the whole file into one string and parses it the same way as an inline level.
std::shared_ptr<const OnsetRawData> Fixture(const char* file) {
  std::ifstream in(std::string(PH_FIXTURES) + "/levels/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return Level(text.str());
}

// Tiles every half second from 0.5 s to 5 s; colour changes at 1, 2, 3 and 4 s; a drop at 2.5 s.
constexpr const char* kColourLevel =
    "120|0|20|Colours|Me|Tile#timestamp,action,colorChange,dropBeat#"
    "0.5,0,0,0,1.0,0,1,0,1.5,0,0,0,2.0,0,1,0,2.5,0,0,1,3.0,0,1,0,3.5,0,0,0,4.0,0,1,0,4.5,0,0,0,5.0,0,0,0"
    "&Switch#timestamp,type#1.5,0,3.5,1&Decor#timestamp,side#1,0&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.5,1,0.5,4,1";

// An arena with the run's own pieces and bare tiles (a TileHop per object): enough to watch the set-up.
class ArenaSetupTest : public RunFixture {
 protected:
  ArenaSetupTest() {
    // Lets the application's step drive the shared tween engine, the same one the destructor
    // empties.
    engine::Application::SetTweenStep(engine::tween::TweenEngine::Main().StepFunction());
    hop.actionController = &AddChild<Ryzo::Scripts::Gameplay::Actions::HopActionController>("Timeline");
    hop.arenaPathController = &AddChild<Ryzo::Scripts::Gameplay::Arena::ArenaPathController>("Path");
    generator = &AddChild<Tile::ArenaTileGenerator>("Tile Generator");
    engine::Transform* parent = &generator->transform();
    generator->tileShow = parent;
    generator->tilePrefab = []() -> Tile::TileHop& {
      return engine::SceneObject::Create("Tile").AddComponent<Tile::TileHop>();
    };
    std::string error;
    generator->tileSwitchPrams =
        *Ryzo::Scripts::Levels::TileSwitchParam::Load(std::string(PH_SOURCE_ASSETS) + "/TileSwitchParam.json", error);
    hop.arenaTileGenerator = generator;
    tiles = &AddChild<Tile::ArenaTileController>("Tiles");
    hop.arenaTileController = tiles;
    map = &AddChild<Map::Map1ColorController>("Map");
    hop.mapColorController = map;
    environment = &AddChild<Map::EnvironmentMap3Controller>("Environment");
    // The particle system sits on the environment's own object and is kept in a field, so a test
    // can compare its playing state with the run's highlight state.
    highlight = &environment->gameObject().AddComponent<engine::ParticleSystem>();
    environment->highLightFX = highlight;
    map->environmentController = environment;
  }
  ~ArenaSetupTest() override {
    // The tween engine and the playing status are static and outlast the fixture; a leftover tween
    // could act on destroyed objects, and a leftover colour would become the next test's start
    // colour.
    engine::tween::TweenEngine::Main().KillAll();
    Ryzo::Scripts::Manager::GamePref::PlayingStatus().Reset();
  }

  // As a failed run leaves it: the next arena keeps this colour set.
  static void SavedColour(int id) {
    // Call this before Init, which takes its start colour from here.
    auto& status = Ryzo::Scripts::Manager::GamePref::PlayingStatus();
    status.ResetMapColor = false;
    status.CurrentMapColor = id;
  }

  // Call this before Init too. The order of the ids is the order that sequential changes follow;
  // with sequential false the next colour is drawn at random.
  void Colours(std::vector<int> ids, bool sequential) {
    for (int id : ids) {
      auto& way = AddChild<Map::MapWayColor>(("Way " + std::to_string(id)).c_str());
      way.colorID = id;
      map->mapWayColors.emplace_back(way);
    }
    map->changeColorSequentially = sequential;
  }
  // Runs the timeline at run time t (the clock as the music would set it).
  void At(float t) {
    // The clock is set before the step, so actions that fire see the new time. A step may jump
    // over several actions: going from 3.6 s to 6.5 s still runs a highlight start at 6 s.
    hop.SetTimePlaying(t);
    hop.ActionController()->Step(t);
  }
  Tile::TileHop& TileAt(float timestamp) {
    // Compares floats exactly, which works because the times asked for are multiples of a half and
    // have exact binary values. An unknown time throws, so a wrong lookup fails the test instead
    // of returning a null tile.
    for (const auto& tile : tiles->TileHops())
      if (tile->Timestamp() == timestamp) return *tile;
    throw std::out_of_range("no tile");
  }

  Tile::ArenaTileGenerator* generator = nullptr;
  Tile::ArenaTileController* tiles = nullptr;
  Map::Map1ColorController* map = nullptr;
  Map::EnvironmentMap3Controller* environment = nullptr;
  engine::ParticleSystem* highlight = nullptr;
};

TEST_F(ArenaSetupTest, SequentialColoursFollowTheThemeListFromTheStartColour) {
  Colours({3, 5, 8}, true);
  SavedColour(5);
  ASSERT_TRUE(hop.Init(Level(kColourLevel)));
  EXPECT_EQ(map->CurrentColorID(), 5);
  std::vector<int> seen;
  for (float t : {1.0f, 2.0f, 3.0f, 4.0f}) {
    At(t);
    seen.push_back(map->CurrentColorID());
  }
  // The start colour 5 is second in the list 3, 5, 8, so the change at 1 s gives 8, the one at 2 s
  // wraps round to 3, and those at 3 s and 4 s give 5 and 8.
  EXPECT_EQ(seen, (std::vector<int>{8, 3, 5, 8}));
  for (float t : {1.0f, 2.0f, 3.0f, 4.0f}) {
    EXPECT_EQ(TileAt(t).FaceFX(), Tile::TileFaceFX::ChangeColor) << t;
    EXPECT_EQ(TileAt(t).HitGroundFX(), Tile::TileHitGroundFX::ChangeColor) << t;
  }
  EXPECT_EQ(TileAt(2.5f).HitGroundFX(), Tile::TileHitGroundFX::Drop);
  EXPECT_EQ(TileAt(1.5f).HitGroundFX(), Tile::TileHitGroundFX::Normal);
}

TEST_F(ArenaSetupTest, RandomColoursNeverRepeatTheCurrentOne) {
  Colours({1, 2, 3, 4}, false);
  // Forty colour-change tiles, one every half second.
  std::string level = "120|0|40|Colours|Me|Tile#timestamp,action,colorChange,dropBeat#";
  // Writes four values for each tile in the order of the header, with a comma only between tiles;
  // the times run from 0.5 s to 20 s.
  for (int i = 1; i <= 40; ++i) level += (i > 1 ? "," : "") + std::to_string(i * 0.5) + ",0,1,0";
  level += "&Switch#timestamp,type#2,0&Decor#timestamp,side#1,0&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.5,1,0.5,19,1";
  // Seeded before Init so that the drawn colours are the same in each run of the test.
  Vel_Package::Random::Seed(7);
  ASSERT_TRUE(hop.Init(Level(level)));
  std::vector<int> seen;
  // Starting from the colour Init chose makes the first change count as well: it must differ from
  // the start colour.
  int previous = map->CurrentColorID();
  for (int i = 1; i <= 40; ++i) {
    At(i * 0.5f);
    EXPECT_NE(map->CurrentColorID(), previous) << "at " << i * 0.5f;
    previous = map->CurrentColorID();
    seen.push_back(previous);
  }
  // Rules out a draw that avoids repeats merely by switching between two colours: each of the four
  // must turn up within the forty changes.
  for (int id : {1, 2, 3, 4}) EXPECT_NE(std::ranges::count(seen, id), 0) << "colour " << id << " never drawn";
}

TEST_F(ArenaSetupTest, RevivedRunChangesColourOnlyAfterItsResumePoint) {
  Colours({3, 5, 8}, true);
  SavedColour(3);
  hop.SetSeekTime(2.0f);  // exactly on the second colour-change tile
  ASSERT_TRUE(hop.Init(Level(kColourLevel)));
  // The changes at 1 s and 2 s are skipped and do not advance the list either, so 3 s gives 5 and
  // 4 s gives 8. Had they counted from colour 3, those two steps would have given 3 and 5.
  At(2.0f);
  EXPECT_EQ(map->CurrentColorID(), 3) << "the tile at the resume point changes nothing";
  EXPECT_EQ(TileAt(2.0f).HitGroundFX(), Tile::TileHitGroundFX::Normal);
  At(3.0f);
  EXPECT_EQ(map->CurrentColorID(), 5);
  At(4.0f);
  EXPECT_EQ(map->CurrentColorID(), 8);
}

TEST_F(ArenaSetupTest, HighlightRangesMarkTheirTilesAndRunTheEffectInsideTheirSpan) {
  Colours({1, 2}, true);
  ASSERT_TRUE(hop.Init(Fixture("highlights.txt")));  // ranges 2 s to 3.6 s and 6 s to 8 s
  const auto& ranges = *hop.MainData().DataHighLightRanges();
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].fromTileIndex, 5);
  EXPECT_EQ(ranges[0].toTileIndex, 9);
  for (const auto& tile : tiles->TileHops()) {
    const int k = tile->Index();
    // Both end indices belong to the range, so tiles 5 and 9 are marked themselves.
    const bool inRange = (k >= ranges[0].fromTileIndex && k <= ranges[0].toTileIndex) ||
                         (k >= ranges[1].fromTileIndex && k <= ranges[1].toTileIndex);
    // A colour-change tile's own face effect is set after the highlights and wins.
    const auto expected = tile->IsTileColorChange() ? Tile::TileFaceFX::ChangeColor : Tile::TileFaceFX::Highlight;
    if (inRange) {
      EXPECT_EQ(tile->FaceFX(), expected) << k;
    } else {
      // ChangeColor is expected here whether or not the tile changes the colour, so outside the
      // ranges this value does not identify a colour-change tile.
      EXPECT_EQ(tile->FaceFX(), Tile::TileFaceFX::ChangeColor) << k << ": outside every range, no highlight";
    }
  }
  struct Case {
    float t;
    bool active;
  };
  // In time the end is exclusive: the effect is on at 2.0 s and already off at 3.6 s, although the
  // range's last tile is marked. The cases share one run, so their times must rise.
  for (Case c : {Case{1.9f, false}, {2.0f, true}, {3.5f, true}, {3.6f, false}, {6.5f, true}, {8.0f, false}}) {
    At(c.t);
    EXPECT_EQ(hop.IsHighlightActive(), c.active) << c.t;
    EXPECT_EQ(highlight->isPlaying(), c.active) << c.t;
  }
}

TEST_F(ArenaSetupTest, RevivedRunAfterAHighlightFiresItsStartAndEndAtOnce) {
  Colours({1, 2}, true);
  hop.SetSeekTime(4.5f);
  ASSERT_TRUE(hop.Init(Fixture("highlights.txt")));
  // 4.5 s lies after the end of the first range at 3.6 s and before the second at 6 s. One step
  // has to run the start and then the end; the other order would leave the effect playing.
  At(4.5f);
  EXPECT_FALSE(hop.IsHighlightActive());
  EXPECT_FALSE(highlight->isPlaying());
}

TEST_F(ArenaSetupTest, EverythingVisibleAtTheStartTimeIsShownBeforeTheFirstFrame) {
  Colours({1, 2}, true);
  hop.SetSeekTime(3.0f);
  ASSERT_TRUE(hop.Init(Level(kColourLevel)));
  // Shown from 2.25 s before their time, removed 0.15 s after the next tile's time.
  for (const auto& tile : tiles->TileHops()) {
    const bool shown = tile->gameObject().activeSelf();
    // At a start time of 3 s this selects the tiles from 2.5 s to 5 s. The one at 2.5 s stays
    // until 3.15 s, the one at 2 s was gone at 2.65 s, and the one at 5 s has been due since 2.75
    // s.
    const bool expected = tile->NotExistTimestamp() > 3.0f && tile->StartTimestamp() <= 3.0f;
    EXPECT_EQ(shown, expected) << "tile at " << tile->Timestamp();
  }
  // No step has run, so Init alone must have brought the tiles to these states: the one whose time
  // has come, one shown ahead of its time, and one already past.
  EXPECT_EQ(TileAt(3.0f).State(), Tile::TileState::Rhythm);
  EXPECT_EQ(TileAt(5.0f).State(), Tile::TileState::Start);
  EXPECT_EQ(TileAt(1.0f).State(), Tile::TileState::None);
}

// Counts what the engine told it, to see which tiles woke up.
class Wakes : public engine::Component {
 public:
  int awakes = 0;
  int enables = 0;
  int disables = 0;

 protected:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// Tiles under a parent of their own (as the arena template has it): the ones in view at the start wake
// up once, the others never do, and an object already under that parent is left alone.
class TileShowTest : public ArenaSetupTest {
 protected:
  void ExpectOnlyTilesInViewWake(bool neighbourUnderShow) {
    Colours({1, 2}, true);
    auto& show = engine::SceneObject::Create("Tile Show", &hop.transform());
    // The neighbour is created before Init and wakes once at that point. Placed under the tiles'
    // parent, it would record a disable and a second enable if Init switched that parent off and
    // on to keep tiles asleep.
    auto& neighbour = engine::SceneObject::Create("Neighbour", neighbourUnderShow ? &show.transform() : &hop.transform())
                          .AddComponent<Wakes>();
    // Replaces the parent and prefab wired by the base fixture; both must be in place before Init,
    // which creates the tiles.
    generator->tileShow = &show.transform();
    generator->tilePrefab = []() -> Tile::TileHop& {
      auto& object = engine::SceneObject::Create("Tile");
      object.AddComponent<Wakes>();
      return object.AddComponent<Tile::TileHop>();
    };
    hop.SetSeekTime(3.0f);
    ASSERT_TRUE(hop.Init(Level(kColourLevel)));
    EXPECT_TRUE(show.activeSelf());
    for (const auto& tile : tiles->TileHops()) {
      const bool expected = tile->NotExistTimestamp() > 3.0f && tile->StartTimestamp() <= 3.0f;
      const Wakes& wakes = *tile->GetComponent<Wakes>();
      // Looks at the whole hierarchy, since a tile that is active itself would still be out of
      // view under an inactive parent.
      EXPECT_EQ(tile->gameObject().activeInHierarchy(), expected) << "tile at " << tile->Timestamp();
      // Exactly one wake-up for a tile in view and none for the rest: a tile switched on and off
      // again during the set-up would show up in these counters even if it ended in the right
      // state.
      EXPECT_EQ(wakes.awakes, expected ? 1 : 0) << "tile at " << tile->Timestamp();
      EXPECT_EQ(wakes.enables, expected ? 1 : 0) << "tile at " << tile->Timestamp();
      EXPECT_EQ(wakes.disables, 0) << "tile at " << tile->Timestamp();
    }
    EXPECT_EQ(neighbour.enables, 1);
    EXPECT_EQ(neighbour.disables, 0) << "the neighbour never went out of view";
  }
};

TEST_F(TileShowTest, EmptyParent) { ExpectOnlyTilesInViewWake(false); }
// Here the neighbour shares the parent with the tiles; in the case above it is only a sibling of
// that parent.
TEST_F(TileShowTest, ParentHoldingAnotherObject) { ExpectOnlyTilesInViewWake(true); }

}  // namespace
}  // namespace runtest
