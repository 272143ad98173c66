// Tiles: when they come into view and leave it, how they look, how they react to a landing.
#include <gtest/gtest.h>

#include <cmath>

#include "ArenaFixture.h"
#include "gameplay/arena/FuncArenaPath.h"
#include "toolkit/BlankBehaviour.h"

namespace arenatest {
namespace {

using Tile::TileHitGroundFX;
using Tile::TileState;

class TileTest : public ArenaTest {
 protected:
  // Starts a run at any time, as a revive does. Seek time and playing time are set to the same
  // value before Init and the first UpdateTiles, so that this first step already judges the tiles
  // by the revive time. The step is made by hand, which lets tests check states before a frame has
  // passed.
  void StartRun(float seekTime) {
    hop.SetSeekTime(seekTime);
    hop.SetTimePlaying(seekTime);
    tiles->Init();
    tiles->InitStartColor(map->CurrentColorID());
    tiles->UpdateTiles();
    hop.SetCurrentGameState(Main::GameState::Playing);
  }
};

// A tile at 10 s followed by one at 10.5 s (default settings: shown 2.25 s early, gone 0.15 s late).
TEST_F(TileTest, FreshRunShowsTileFromStartTimeAndRemovesItAfterItsSpan) {
  TileParts tile = AddTile(1, 10.0f, 0.5f);
  StartRun(0);
  struct Case {
    float t;
    TileState state;
    bool active;
  };
  // The edges are 10 - 2.25 = 7.75 s and 10 + 0.5 + 0.15 = 10.65 s, and both belong to the new
  // state. The rows must stay in time order, because one tile is carried through them. Reaching
  // its own timestamp at 10.0 s does not move a tile out of Start.
  const Case cases[] = {
      {7.74f, TileState::None, false},  {7.75f, TileState::Start, true},   {10.0f, TileState::Start, true},
      {10.64f, TileState::Start, true}, {10.65f, TileState::NotExist, false}, {12.0f, TileState::NotExist, false},
  };
  for (const Case& c : cases) {
    At(c.t);
    EXPECT_EQ(tile.tile->State(), c.state) << "at " << c.t;
    EXPECT_EQ(tile.tile->gameObject().activeSelf(), c.active) << "at " << c.t;
  }
}

TEST_F(TileTest, RevivedRunShowsOnlyWhatIsStillInViewInThePhaseItIsIn) {
  TileParts gone = AddTile(5, 29.5f, 0.35f);     // removed at 30.0: never shown
  TileParts current = AddTile(6, 29.9f, 0.5f);   // span to 30.4, removed at 30.55
  TileParts ahead = AddTile(7, 30.4f, 0.5f);     // comes into view before its time
  StartRun(30.0f);

  // Its removal time is 29.5 + 0.35 + 0.15 = 30.0 s, exactly the revive time. A tile whose removal
  // time has come before it was shown stays at None and does not pass through NotExist.
  EXPECT_EQ(gone.tile->State(), TileState::None);
  EXPECT_FALSE(gone.tile->gameObject().activeSelf());
  EXPECT_EQ(current.tile->State(), TileState::Rhythm);
  EXPECT_EQ(ahead.tile->State(), TileState::Start);
  // Its time has come already, so it shows the landed look from the start.
  EXPECT_TRUE(TileParts::DarkShown(current.Variant(1)));
  EXPECT_FALSE(TileParts::LightShown(current.Variant(1)));
  EXPECT_FALSE(TileParts::DarkShown(ahead.Variant(1)));

  // The span ended at 30.4 s, yet the state is still Rhythm: the phase is chosen when the tile is
  // shown and then kept until removal.
  At(30.54f);
  EXPECT_EQ(current.tile->State(), TileState::Rhythm);
  At(30.55f);
  EXPECT_EQ(current.tile->State(), TileState::NotExist);
  EXPECT_FALSE(current.tile->gameObject().activeSelf());
  EXPECT_EQ(gone.tile->State(), TileState::None);
}

TEST_F(TileTest, TilesFirstSeenAfterTheirSpanEnterEnd) {
  TileParts late = AddTile(3, 5.0f, 0.5f);
  // The span ends at 5.5 s and the removal comes at 5.65 s, so 5.6 s falls in the short stretch
  // where a tile is shown for the first time in End.
  StartRun(5.6f);
  EXPECT_EQ(late.tile->State(), TileState::End);
  EXPECT_TRUE(late.tile->gameObject().activeSelf());
}

TEST_F(TileTest, TilesAdvanceOnlyWhilePlaying) {
  TileParts tile = AddTile(1, 4.0f, 0.5f);
  StartRun(0);
  hop.SetCurrentGameState(Main::GameState::End);
  // The tile is due in view from 1.75 s, so only the game state holds it back; the same time with
  // Playing set shows it.
  At(3.0f);
  EXPECT_EQ(tile.tile->State(), TileState::None);
  hop.SetCurrentGameState(Main::GameState::Playing);
  At(3.0f);
  EXPECT_EQ(tile.tile->State(), TileState::Start);
  hop.SetCurrentGameState(Main::GameState::End);
  // Well past the removal time of 4.65 s, so a state step would have removed the tile.
  At(9.0f);
  EXPECT_EQ(tile.tile->State(), TileState::Start) << "a failed run freezes its tiles";
}

TEST_F(TileTest, InitSortsByTimeAndPlacesTilesOnThePath) {
  // Added in reverse order on purpose, so that Init has something to sort.
  TileParts later = AddTile(2, 2.0f, 0.5f);
  TileParts earlier = AddTile(1, 1.0f, 1.0f);
  // The x position is a fraction of the view range and is set before Init, which turns it into a
  // world position; z is the timestamp times the run speed.
  later.tile->SetXPosition(0.5f);
  tiles->Init();
  ASSERT_EQ(tiles->TileHops().size(), 2u);
  EXPECT_EQ(tiles->TileHops()[0].Get(), earlier.tile);
  const glm::vec3 p = later.tile->transform().position();
  EXPECT_NEAR(p.z, 2.0f * hop.ConfigFields().runSpeed, 1e-3f);
  EXPECT_NEAR(p.x, 0.5f * hop.ConfigFields().viewRange, 1e-3f);
  EXPECT_FALSE(later.tile->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(later.tile->NotExistTimestamp(), 2.0f + 0.5f + 0.15f);
}

TEST_F(TileTest, StartTileIsAtFullSizeFromTheFirstFrameOthersGrowIn) {
  TileParts start = AddTile(0, 0.0f, 0.5f);
  TileParts next = AddTile(1, 0.5f, 0.5f);
  StartRun(0);
  EXPECT_FLOAT_EQ(start.renderers->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(TileParts::Alpha(start.Variant(1)), 1.0f);
  EXPECT_FLOAT_EQ(next.renderers->localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(TileParts::Alpha(next.Variant(1)), 0.0f);
  // Half of the growth time has passed, where OutQuad gives 1 - (1 - 0.5)^2 = 0.75. The alpha is
  // already full because the fade is shorter than the growth.
  app.Step(0.25);
  EXPECT_GT(next.renderers->localScale().x, 0.5f) << "OutQuad is past half way at half time";
  EXPECT_FLOAT_EQ(TileParts::Alpha(next.Variant(1)), 1.0f) << "faded in over showColorTileDuration";
  app.Step(0.3);
  EXPECT_FLOAT_EQ(next.renderers->localScale().x, 1.0f);
}

TEST_F(TileTest, MovingTileSwingsUntilHitThenStaysWhereItWas) {
  TileParts tile = AddTile(1, 14.0f, 0.5f);
  tile.tile->SetIsMove(true);
  auto& generator = Child<Tile::ArenaTileGenerator>("Generator");
  // The swing takes its range from the generator, so it is connected before the run starts.
  hop.arenaTileGenerator = &generator;
  const float g = generator.tileSwitchPrams.tileGenerateRange;
  StartRun(11.0f);
  Play(1.0f);  // to 12 s
  // The tile came into view at 14 - 2.25 = 11.75 s, so it has been swinging for about a quarter of
  // a second. The expected value uses the clock as it stands, since the frames played need not add
  // up to exactly 12 s.
  const float atHit = tile.tile->XPosition();
  EXPECT_NEAR(atHit, Ryzo::Scripts::Gameplay::Arena::FuncArenaPath::GetXPosition(hop.TimePlaying(), 14.0f, 0.0f, g, g),
              1e-4f);
  // Without this check a tile that never moved could pass the later ones.
  EXPECT_NE(atHit, 0.0f);
  tile.tile->Hit(atHit);
  Play(1.0f);
  EXPECT_FLOAT_EQ(tile.tile->XPosition(), atHit);
  EXPECT_EQ(tile.tile->MoveAction(), nullptr);
  EXPECT_NEAR(tile.tile->transform().position().x, atHit * hop.ConfigFields().viewRange, 1e-3f);
}

TEST_F(TileTest, DropTileSinksAndStaysOtherTilesBounceBack) {
  struct Case {
    TileHitGroundFX kind;
    float height;
    float scale;
    const char* effect;
  };
  const Case cases[] = {
      {TileHitGroundFX::Drop, -2.75f, 0.25f, "HitDrop"},
      {TileHitGroundFX::Normal, 0.0f, 1.0f, "Hit"},
      {TileHitGroundFX::ChangeColor, 0.0f, 1.0f, "HitColor"},
  };
  const std::vector<engine::ParticleSystem*> grounds = {landing->hitGroundWithDropFX.Get(), landing->hitGroundFX.Get(),
                                                        landing->hitGroundWithColorChangeFX.Get()};
  // Counts the live particles of the three ground effects. The landings share these systems, so
  // each case compares the counts before and after itself instead of expecting totals.
  auto counts = [&] {
    std::vector<int> n;
    for (const engine::ParticleSystem* system : grounds) n.push_back(system->particleCount());
    return n;
  };
  for (const Case& c : cases) {
    const std::vector<int> before = counts();
    TileParts tile = AddTile(1, 1.0f, 0.5f);
    tiles->Init();
    // The clock is set and the tiles are stepped by hand, which puts the tile in view at its own
    // timestamp without a full run.
    hop.SetTimePlaying(1.0f);
    tiles->UpdateTiles();
    app.Step(0.6);  // grown in
    tile.tile->SetTileHitGroundFX(c.kind);
    tile.tile->Hit();
    // After 0.15 s a bouncing tile is at its lowest and smallest. A dropping tile takes another
    // course, so it is checked only at its resting place.
    app.Step(0.15);
    if (c.kind != TileHitGroundFX::Drop) {
      EXPECT_NEAR(tile.renderers->position().y, -1.75f, 1e-4f) << c.effect;
      EXPECT_NEAR(tile.renderers->localScale().x, 0.85f, 1e-4f) << c.effect;
    }
    app.Step(0.15);
    // The extra half second shows that the tile stays where it came to rest: a drop remains down
    // at a quarter of its size, the others remain at full size.
    app.Step(0.5);
    EXPECT_NEAR(tile.renderers->position().y, c.height, 1e-4f) << c.effect;
    EXPECT_NEAR(tile.renderers->localScale().x, c.scale, 1e-4f) << c.effect;
    // Only the landing's own kind of ground effect burst.
    const std::vector<int> after = counts();
    for (std::size_t k = 0; k < grounds.size(); ++k)
      EXPECT_EQ(after[k] - before[k], grounds[k]->gameObject().name() == c.effect ? 16 : 0)
          << c.effect << ": " << grounds[k]->gameObject().name();
    // The next case adds a tile of its own, and the list must then hold that one alone.
    tiles->TileHops().clear();
  }
}

TEST_F(TileTest, LandingEffectsBurstWhereTheCharacterLandedAndPlayOutAfterTheTileIsGone) {
  TileParts tile = AddTile(1, 1.0f, 0.05f);  // removed at 1.2 s, before its landing burst ends
  StartRun(1.0f);
  tile.tile->Hit(0.3f);
  // Gives the bursts two frames to appear before their particles are read.
  Play(2 * kFrame);
  // Room for eight is enough although a ground burst has 16 particles, as only the first one's
  // position is looked at.
  std::vector<engine::Particle> sparks(8);
  ASSERT_GE(landing->ballHitFX->GetParticles(sparks), 1);
  EXPECT_NEAR(sparks[0].position.x, 0.3f * hop.ConfigFields().viewRange, 1e-4f) << "where the ball came down";
  EXPECT_NEAR(sparks[0].position.z, 1.0f * hop.ConfigFields().runSpeed, 1e-3f);
  std::vector<engine::Particle> ground(8);
  ASSERT_GE(landing->hitGroundFX->GetParticles(ground), 1);
  EXPECT_NEAR(ground[0].position.x, tile.tile->transform().position().x, 1e-4f) << "on the tile";
  // Takes the run to about 1.5 s, past the removal at 1.0 + 0.05 + 0.15 = 1.2 s. The effects
  // belong to the shared landing object, which is why they can outlast the tile.
  Play(0.5f);
  EXPECT_EQ(tile.tile->State(), TileState::NotExist);
  EXPECT_EQ(landing->hitGroundFX->particleCount(), 16) << "the whole burst, the tile gone";
  EXPECT_EQ(landing->Emitting(), 0);
}

TEST_F(TileTest, LandedTileKeepsItsDarkLookUntilRemoved) {
  TileParts tile = AddTile(1, 1.0f, 0.5f);
  StartRun(0);
  At(1.0f);
  tile.tile->Hit();
  // Ends after the bounce but before the removal at 1.65 s, so the tile is still in view when its
  // look is checked.
  Play(0.6f);
  EXPECT_TRUE(TileParts::DarkShown(tile.Variant(1)));
  EXPECT_FALSE(TileParts::LightShown(tile.Variant(1)));
}

TEST_F(TileTest, ColorChangeTileShowsItsNewColourAtOnceOthersFadeInWithTheMapColour) {
  TileParts plain = AddTile(1, 3.0f, 0.5f);
  TileParts change = AddTile(2, 3.5f, 0.5f);
  change.tile->SetIsTileColorChange(true);
  tiles->Init();
  tiles->InitStartColor(1);
  change.tile->ChangeColorFirstSetup(3);
  change.tile->SetTileFaceFX(Tile::TileFaceFX::ChangeColor);
  hop.SetCurrentGameState(Main::GameState::Playing);
  // The tiles come into view from 0.75 s and 1.25 s, so both are shown in this one step and the
  // plain one has only begun to fade in.
  At(1.3f);
  EXPECT_TRUE(TileParts::LightShown(change.Variant(3)));
  EXPECT_FALSE(change.Variant(1).gameObject().activeSelf());
  EXPECT_FLOAT_EQ(TileParts::Alpha(change.Variant(3)), 1.0f) << "no fade for the set-up colour";
  EXPECT_TRUE(change.fx->ChangeColorFX()->gameObject().activeSelf());
  EXPECT_TRUE(TileParts::LightShown(plain.Variant(1)));
  EXPECT_LT(TileParts::Alpha(plain.Variant(1)), 1.0f) << "fading in";
  EXPECT_FALSE(plain.Variant(3).gameObject().activeSelf());
}

TEST_F(TileTest, TilesInViewCrossFadeAtTheColourChange) {
  TileParts behind = AddTile(1, 1.5f, 0.5f);     // before the change: not touched
  TileParts inView = AddTile(2, 2.5f, 0.5f);     // in view at 2 s and ahead
  TileParts colorTile = AddTile(3, 3.0f, 0.5f);  // carries its own colour
  colorTile.tile->SetIsTileColorChange(true);
  TileParts later = AddTile(4, 4.5f, 0.5f);  // comes into view after the change
  StartRun(0);
  // Only queues an action for 2.0 s; nothing changes colour until the clock gets there.
  tiles->UpdateColor(2, 2.0f);
  ASSERT_EQ(hop.ActionController()->HopActions().size(), 1u);

  // Brings the first tiles into view in the old colour, so that there is something to cross-fade
  // from.
  At(1.0f);
  At(2.0f);  // the action runs; the cross-fade starts
  // The test sets the map's colour itself. The last tile comes into view at 4.5 - 2.25 = 2.25 s
  // and reads its colour from the map, not from the queued action.
  map->SetCurrentColorID(2);
  app.Step(0.125);
  const float shown = (0.125f + kFrame) / 0.25f;  // the fade also stepped in the frame it began
  EXPECT_NEAR(TileParts::Alpha(inView.Variant(1)), 1 - shown, 1e-4f);
  EXPECT_NEAR(TileParts::Alpha(inView.Variant(2)), shown, 1e-4f);
  // 0.125 + 0.15 = 0.275 s is past the 0.25 s fade, so the old colour must be gone altogether.
  app.Step(0.15);
  EXPECT_FALSE(TileParts::LightShown(inView.Variant(1)));
  EXPECT_TRUE(TileParts::LightShown(inView.Variant(2)));
  EXPECT_FLOAT_EQ(TileParts::Alpha(inView.Variant(2)), 1.0f);
  EXPECT_TRUE(TileParts::LightShown(behind.Variant(1)));
  At(2.3f);
  EXPECT_TRUE(later.tile->gameObject().activeSelf());
  EXPECT_TRUE(later.Variant(2).gameObject().activeSelf()) << "takes the map's colour when it comes into view";
}

TEST_F(TileTest, TwoQuickColourChangesLeaveOnlyTheLastColourShown) {
  TileParts tile = AddTile(1, 4.0f, 0.5f);
  StartRun(2.0f);
  tile.tile->ChangeColor(2);
  // Only 0.1 s of the 0.25 s fade has run, so both variants are part visible when the colour turns
  // back. What is left of the first fade must not hide variant 1 or bring variant 2 back.
  app.Step(0.1);
  tile.tile->ChangeColor(1);  // back before the first fade ended
  app.Step(0.5);
  EXPECT_TRUE(TileParts::LightShown(tile.Variant(1)));
  EXPECT_FLOAT_EQ(TileParts::Alpha(tile.Variant(1)), 1.0f);
  EXPECT_FALSE(TileParts::LightShown(tile.Variant(2)));
}

TEST_F(TileTest, FaceEffectsStayOnWhileTheTileIsInView) {
  TileParts highlighted = AddTile(1, 2.0f, 0.5f);
  StartRun(0);
  highlighted.tile->SetTileFaceFX(Tile::TileFaceFX::Highlight);
  At(1.0f);
  Play(1.0f);
  // The whole chain of parents must be active for the effect to be seen; for the effect that was
  // not asked for, its own flag being off is enough.
  EXPECT_TRUE(highlighted.fx->HighlightFX()->gameObject().activeInHierarchy());
  EXPECT_FALSE(highlighted.fx->ChangeColorFX()->gameObject().activeSelf());
}

TEST_F(TileTest, MissingColourVariantIsReportedAndChangesNothing) {
  TileParts tile = AddTile(1, 2.0f, 0.5f, {1, 2});
  StartRun(0);
  // The tile was built with variants 1 and 2 only, so colour 4 cannot be found and the current
  // variant has to stay.
  tile.tile->ChangeColorFirstSetup(4);
  EXPECT_EQ(tile.tile->TileGround()->CurrentTile(), &tile.Variant(1));
  EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
}  // namespace arenatest
