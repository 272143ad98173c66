// The autoplay bot through the real touch input: its finger steers the target onto each tile in time,
// hands over to a new finger when the next drag would leave the screen, and steers away from the tile
// it is told to miss.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "game/run/RunFixture.h"
#include "gameplay/bot/AutoplayBot.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "levels/HopMusicData.h"
#include "levels/OnsetRawData.h"

namespace runtest {
namespace {

using Ryzo::Scripts::Gameplay::Bot::AutoplayBot;
using Ryzo::Scripts::Gameplay::Bot::BotMode;
using Ryzo::Scripts::Gameplay::Bot::BotPlay;
using Ryzo::Scripts::Gameplay::Main::GameState;
using Ryzo::Scripts::Levels::HopMusicData;

constexpr float kPerfect = 3.975f / 3.5f / 14.5f;  // lane units
constexpr float kCool = 3.975f / 14.5f;

class AutoplayBotTest : public RunFixture {
 protected:
  // Tiles every 0.3 s swinging between the edges of the layout, the hardest steering a level asks for.
  void Level(float scaleSpeed) {
    steering.scaleSpeed = scaleSpeed;
    std::vector<HopMusicData::Tile> tiles;
    for (int i = 0; i < 24; ++i)
      tiles.push_back({.timestamp = 0.3f * i, .tileIndex = i, .duration = 0.3f,
                       .xPosition = i == 0 ? 0.0f : (i % 2 ? 0.6f : -0.6f)});
    auto data = std::make_unique<HopMusicData>(std::make_shared<Ryzo::Scripts::Levels::OnsetRawData>());
    data->SetDataTiles(tiles);
    hop.SetMainData(std::move(data));
    hop.swipeConsoleController = &steering;
  }
  // Plays with the clock running from the first frame; the steered position at each tile's time. A focus
  // pause at frame pauseAt drops every touch, as the window does.
  std::vector<float> Play(BotMode mode, int pauseAt = -1) {
    AddChild<AutoplayBot>("Bot", engine::Ref(hop), mode, 5);
    hop.SetCurrentGameState(GameState::Playing);
    std::vector<float> atTiles;
    const auto& tiles = hop.MainData().DataTiles();
    std::size_t next = 1;
    for (int frame = 0; frame < 60 * 8 && next < tiles.size(); ++frame) {
      if (frame == pauseAt) {
        app.SetPaused(true);
        engine::Input::state().Clear();
        app.SetPaused(false);
      }
      app.Step(kFrame);
      hop.SetTimePlaying(hop.TimePlaying() + float(kFrame));
      if (hop.TimePlaying() >= tiles[next].timestamp) {
        atTiles.push_back(steering.XPosition());
        ++next;
      }
    }
    return atTiles;
  }
  Ryzo::Scripts::Gameplay::Console::SwipeConsoleController& steering =
      AddChild<Ryzo::Scripts::Gameplay::Console::SwipeConsoleController>("Steering", false);
};

class AutoplayBotReachTest : public AutoplayBotTest, public ::testing::WithParamInterface<float> {};

// 1.5: one finger spans the whole range; 0.5: the range is wider than the screen, so fingers take turns.
TEST_P(AutoplayBotReachTest, LandsOnEveryTileCentre) {
  Level(GetParam());
  const auto atTiles = Play({.play = BotPlay::Perfect});
  ASSERT_EQ(atTiles.size(), 23u);
  for (std::size_t i = 0; i < atTiles.size(); ++i) {
    const float tileX = hop.MainData().DataTiles()[i + 1].xPosition;
    EXPECT_LE(std::abs(atTiles[i] - tileX), kPerfect) << "tile " << i + 1;
  }
}
INSTANTIATE_TEST_SUITE_P(ScaleSpeeds, AutoplayBotReachTest, ::testing::Values(1.5f, 0.5f));

TEST_F(AutoplayBotTest, PutsAFreshFingerDownAfterAFocusPauseDroppedItsTouch) {
  Level(1.5f);
  const auto atTiles = Play({.play = BotPlay::Perfect}, 100);
  ASSERT_EQ(atTiles.size(), 23u);
  for (std::size_t i = 0; i < atTiles.size(); ++i)
    EXPECT_LE(std::abs(atTiles[i] - hop.MainData().DataTiles()[i + 1].xPosition), kPerfect) << "tile " << i + 1;
}

TEST_F(AutoplayBotTest, MissAtSteersAwayFromThatTileOnly) {
  Level(1.5f);
  const auto atTiles = Play({.play = BotPlay::MissAt, .missAt = 7});
  ASSERT_GE(atTiles.size(), 7u);
  for (std::size_t i = 0; i + 1 < 7; ++i)
    EXPECT_LE(std::abs(atTiles[i] - hop.MainData().DataTiles()[i + 1].xPosition), kPerfect) << "tile " << i + 1;
  EXPECT_GT(std::abs(atTiles[6] - hop.MainData().DataTiles()[7].xPosition), kCool);
}

TEST(BotModeTest, ParsesTheThreeModesAndRefusesTheRest) {
  EXPECT_EQ(BotMode::Parse("perfect")->play, BotPlay::Perfect);
  EXPECT_EQ(BotMode::Parse("sloppy")->play, BotPlay::Sloppy);
  EXPECT_EQ(BotMode::Parse("miss-at=12")->missAt, 12);
  for (const char* bad : {"", "Perfect", "miss-at=", "miss-at=0", "miss-at=-3", "miss-at=4x", "miss-at=1.5"})
    EXPECT_FALSE(BotMode::Parse(bad)) << bad;
}

}  // namespace
}  // namespace runtest
