// The arena of every theme makes its tile looks up front, as many as its level ever has tiles in view,
// and a run lends them out without ever making another (a look made later would miss its pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/storage/Resources.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/arena/tile/TileLookPool.h"
#include "gameplay/main/GameplayController.h"
#include "levels/OnsetRawData.h"
#include "scenes/ArenaTemplate.h"

namespace {

namespace Main = Ryzo::Scripts::Gameplay::Main;
using Ryzo::Scripts::Manager::MapType;

// Thirty seconds of tiles, quiet stretches of a beat between them and runs of eighth notes.
std::shared_ptr<const Ryzo::Scripts::Levels::OnsetRawData> BurstyLevel() {
  std::string tiles;
  float t = 0.5f;
  for (int i = 0; t < 30; ++i) {
    // The comma goes before every tile but the first, so the records run together as one flat
    // list, four values to a tile. The colorChange value is 1 for tiles 8, 25, 42 and so on.
    tiles += (i ? "," : "") + std::to_string(t) + ",0," + (i % 17 == 8 ? "1" : "0") + ",0";
    // Twelve steps of 0.5 s alternate with twelve of 0.125 s: tile 0 is at 0.5, tile 12 at 6.5,
    // tile 24 at 8.0, and the last, tile 91, at 29.875. Both steps are exact in binary, so the
    // times do not drift.
    t += (i / 12) % 2 ? 0.125f : 0.5f;
  }
  auto data = Ryzo::Scripts::Levels::OnsetRawData::FromText(
      "120|0|32|Bursts|Test|Tile#timestamp,action,colorChange,dropBeat#" + tiles +
      "&Switch#timestamp,type#2,0,9,1&Decor#timestamp,side#1,0&Song Range#timestamp,scaleVolume,startBeginLength,"
      "length,endStopLength#0.5,1,0.5,28,1");
  return std::make_shared<const Ryzo::Scripts::Levels::OnsetRawData>(std::move(*data));
}

TEST(TileLookPoolSizeTest, EveryThemeMakesItsLooksUpFrontAndNeverMore) {
  engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
  engine::Application app;
  const auto audio = engine::AudioSystem::Open({.device = engine::AudioDeviceKind::Null});
  // One second of silence is enough for a run of thirty, since the loop below sets the playing
  // time by hand.
  const auto clip = engine::AudioClip::FromSamples("silence", 48000, 1, std::vector<std::int16_t>(48000, 0));
  const auto level = BurstyLevel();
  for (MapType theme : {MapType::Map1, MapType::Map2, MapType::Map3}) {
    for (float seek : {0.0f, 12.0f}) {
      Main::HopController* run = Main::GameplayController::BuildArena(
          Ryzo::Scripts::Scenes::ArenaTemplate(theme), {.clip = clip, .rawData = level, .seekTime = seek}, nullptr);
      ASSERT_NE(run, nullptr);
      const std::string where = "theme " + std::to_string(static_cast<int>(theme)) + " from " + std::to_string(seek);
      // The pool and the tiles belong to the run, so these references must not be used after the
      // DestroyImmediate below.
      const auto& pool = *run->ArenaTileGenerator()->tileLookPool;
      const auto& tiles = run->ArenaTileController()->TileHops();
      const int made = pool.Made();
      EXPECT_LT(made, static_cast<int>(tiles.size()) / 4) << where;
      int mostLent = 0;
      // Sixty steps a second, going on past the last tile at 29.875 so that the end of the level
      // is covered too.
      for (float t = seek; t < 31; t += 1.0f / 60) {
        run->SetTimePlaying(t);
        run->ArenaTileController()->UpdateTiles();
        int lent = 0;
        for (const auto& tile : tiles) {
          const bool inView = tile->gameObject().activeSelf();
          EXPECT_EQ(tile->Renderers() != nullptr, inView) << where << ", tile " << tile->Index() << " at " << t;
          lent += inView;
        }
        mostLent = std::max(mostLent, lent);
        ASSERT_EQ(pool.Made(), made) << where << " at " << t;
        // Looks are neither lost nor lent twice: with 10 made and 7 tiles in view, 3 must be
        // waiting.
        ASSERT_EQ(pool.Waiting(), made - lent) << where << " at " << t;
      }
      // Together with the fixed count above, this makes the pool size exact: the busiest moment
      // uses up every look.
      EXPECT_EQ(mostLent, made) << where << ": no look made that no tile needs";
      engine::DestroyImmediate(run->gameObject());
    }
  }
}

}  // namespace
