// Tiles borrowing their look from the run's pool: lent when they come into view, given back when they
// leave, and every look a tile gets shows exactly what it would have shown had it been its own.
#include <gtest/gtest.h>

#include "ArenaFixture.h"
#include "gameplay/arena/tile/TileLook.h"
#include "gameplay/arena/tile/TileLookPool.h"

namespace arenatest {
namespace {

using Tile::TileFaceFX;

class TileLookPoolTest : public ArenaTest {
 protected:
  TileLookPoolTest() {
    // The pool's own object is inactive, so a look parented under it is not active in the
    // hierarchy, whatever its own flag says.
    looks.SetActive(false);
    pool.landingFX = landing;
    // Each call builds a new look with colour variants 1 to 4. The factory captures nothing from
    // the fixture; the landing effects are handed to the pool separately, and the reuse test
    // checks that a lent look reports them.
    pool.lookPrefab = []() -> Tile::TileLook& {
      auto& object = engine::SceneObject::Create("Look");
      auto& look = object.AddComponent<Tile::TileLook>();
      const TileParts parts = BuildTileParts(object, {1, 2, 3, 4}, nullptr);
      look.renderers = parts.renderers;
      look.tileGround = parts.ground;
      look.tileFX = parts.fx;
      return look;
    };
  }

  // Adds a tile that has a pool but no look of its own, so Renderers() stays null until the pool
  // lends it one. Timing has to be set before StartRun, because Init works out the tile's place
  // and its removal time from it.
  Tile::TileHop& AddPooledTile(int index, float timestamp, float duration) {
    auto& tile = engine::SceneObject::Create("Tile", &root.transform()).AddComponent<Tile::TileHop>();
    tile.SetIndex(index);
    tile.SetTimestamp(timestamp);
    tile.SetDuration(duration);
    tile.SetStartDuration(hop.ConfigFields().startTileDuration);
    tile.SetEndDuration(hop.ConfigFields().endTileDuration);
    tile.lookPool = &pool;
    tiles->TileHops().emplace_back(tile);
    return tile;
  }
  // UpdateTiles is called by hand so that the first state step has happened before a test makes
  // its first check. The state becomes Playing last, since frames advance tiles only while
  // playing.
  void StartRun() {
    tiles->Init();
    tiles->InitStartColor(map->CurrentColorID());
    tiles->UpdateTiles();
    hop.SetCurrentGameState(Main::GameState::Playing);
  }
  // The variant of that id in the look the tile holds.
  static Tile::TileColor& Variant(const Tile::TileHop& tile, int id) { return *tile.TileGround()->Find(id); }
  // Tells which look a tile holds, or null if it holds none. The renderers hang directly under the
  // look's object, so their parent carries the TileLook; comparing the returned pointers shows
  // whether two tiles got the same look.
  static const Tile::TileLook* LookOf(const Tile::TileHop& tile) {
    return tile.Renderers() ? tile.Renderers()->parent()->gameObject().GetComponent<Tile::TileLook>() : nullptr;
  }

  engine::SceneObject& looks = engine::SceneObject::Create("Tile Looks", &root.transform());
  Tile::TileLookPool& pool = looks.AddComponent<Tile::TileLookPool>();
};

TEST_F(TileLookPoolTest, TilesHoldALookOnlyWhileInViewAndPassItOn) {
  pool.Fill(2);
  Tile::TileHop& first = AddPooledTile(1, 3.0f, 0.5f);   // in view 0.75 s to 3.65 s
  Tile::TileHop& second = AddPooledTile(2, 3.5f, 0.5f);  // 1.25 s to 4.15 s
  Tile::TileHop& third = AddPooledTile(3, 6.0f, 0.5f);   // 3.75 s to 6.65 s
  StartRun();
  EXPECT_EQ(first.Renderers(), nullptr) << "no look before it comes into view";
  At(1.0f);
  ASSERT_NE(LookOf(first), nullptr);
  EXPECT_EQ(&LookOf(first)->transform().parent()->gameObject(), &first.gameObject()) << "carried by the tile";
  EXPECT_EQ(second.Renderers(), nullptr);
  At(1.3f);
  ASSERT_NE(LookOf(second), nullptr);
  EXPECT_EQ(pool.Waiting(), 0);
  const Tile::TileLook* firstLook = LookOf(first);
  // The first tile left at 3.65 s, the second stays until 4.15 s and the third comes at 3.75 s, so
  // at 3.7 s exactly one look is waiting. That gap is what lets the third tile take over the first
  // one's look.
  At(3.7f);
  EXPECT_EQ(first.Renderers(), nullptr) << "given back once behind";
  EXPECT_EQ(pool.Waiting(), 1);
  At(3.8f);
  EXPECT_EQ(LookOf(third), firstLook);
  At(7.0f);
  EXPECT_EQ(pool.Waiting(), 2);
  EXPECT_EQ(pool.Made(), 2) << "never more looks than tiles in view";
}

TEST_F(TileLookPoolTest, ALookGivenBackReachesTheNextTileAsTheTemplateMadeIt) {
  // With a single look in the pool, the second tile has to receive the very look the first one
  // gave back.
  pool.Fill(1);
  Tile::TileHop& used = AddPooledTile(1, 3.0f, 0.05f);  // removed at 3.2 s, mid-bounce and mid-fade
  Tile::TileHop& next = AddPooledTile(2, 6.0f, 0.5f);   // comes into view at 3.75 s
  StartRun();
  At(1.0f);
  At(3.0f);
  used.SetTileHitGroundFX(Tile::TileHitGroundFX::Drop);
  used.Hit(0.4f);
  At(3.1f);
  // A colour fade takes 0.25 s, so one begun at 3.1 s is still running when the tile is removed at
  // 3.0 + 0.05 + 0.15 = 3.2 s. A tween that outlived the return would go on changing the look
  // under its next tile.
  used.ChangeColor(2);
  At(3.2f);
  ASSERT_EQ(used.Renderers(), nullptr);

  At(3.75f);
  ASSERT_NE(next.Renderers(), nullptr);
  EXPECT_FLOAT_EQ(next.Renderers()->localScale().x, 0.0f) << "grows in as a fresh tile does";
  Play(0.6f);
  EXPECT_FLOAT_EQ(next.Renderers()->localScale().x, 1.0f) << "no drop left over from the last tile";
  EXPECT_FLOAT_EQ(next.Renderers()->localPosition().y, 0.0f);
  // Only the first tile was told to change colour; the map's colour was left alone, so the next
  // tile must show variant 1 at full strength.
  EXPECT_TRUE(TileParts::LightShown(Variant(next, 1)));
  EXPECT_FALSE(TileParts::DarkShown(Variant(next, 1)));
  EXPECT_FLOAT_EQ(TileParts::Alpha(Variant(next, 1)), 1.0f);
  EXPECT_FALSE(Variant(next, 2).gameObject().activeSelf()) << "the last tile's colour fade is gone";
  EXPECT_EQ(next.TileFX()->LandingFX(), landing);
}

TEST_F(TileLookPoolTest, SetUpMadeBeforeTheTileHadALookShowsWhenItComesIntoView) {
  pool.Fill(2);
  Tile::TileHop& change = AddPooledTile(1, 4.0f, 0.5f);
  change.SetIsTileColorChange(true);
  Tile::TileHop& plain = AddPooledTile(2, 4.5f, 0.5f);
  // StartRun is not used here because the set-up calls must come after the start colour is applied
  // and before the tiles begin to advance.
  tiles->Init();
  tiles->InitStartColor(1);
  change.ChangeColorFirstSetup(3);
  // Face effects add up: the second call must not switch off the first, and both are expected once
  // the look arrives.
  change.SetTileFaceFX(TileFaceFX::Highlight);
  change.SetTileFaceFX(TileFaceFX::ChangeColor);
  plain.ChangeColor(2);  // a colour change reaching it before it is in view
  map->SetCurrentColorID(2);
  hop.SetCurrentGameState(Main::GameState::Playing);
  // The tiles come into view at 4.0 - 2.25 = 1.75 s and 4.5 - 2.25 = 2.25 s, so this one step
  // lends both their looks.
  At(2.5f);
  ASSERT_NE(change.Renderers(), nullptr);
  EXPECT_TRUE(TileParts::LightShown(Variant(change, 3)));
  EXPECT_FLOAT_EQ(TileParts::Alpha(Variant(change, 3)), 1.0f) << "the set-up colour, without a fade";
  EXPECT_FALSE(Variant(change, 1).gameObject().activeSelf());
  EXPECT_TRUE(change.TileFX()->HighlightFX()->gameObject().activeSelf());
  EXPECT_TRUE(change.TileFX()->ChangeColorFX()->gameObject().activeSelf());
  ASSERT_NE(plain.Renderers(), nullptr);
  EXPECT_TRUE(Variant(plain, 2).gameObject().activeSelf()) << "the map's colour of the moment";
  EXPECT_FALSE(Variant(plain, 1).gameObject().activeSelf());
  EXPECT_FALSE(plain.TileFX()->HighlightFX()->gameObject().activeSelf());
}

}  // namespace
}  // namespace arenatest
