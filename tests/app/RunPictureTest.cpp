// Whole runs drawn by the real GL ES device offscreen, every colour set of every theme, and judged by
// their pixels as a player sees them: the next tile is large and stands out from the floor beside it,
// lights show the way over the song's long intro, the drop brightens the picture without washing out
// the tiles, and a judgement label stands out from what lies right around its letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneArt.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "gameplay/arena/tile/ArenaTileController.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/main/HopController.h"
#include "gameplay/player/CharacterMainController.h"
#include "scenes/GameplaySceneRun.h"

namespace {

namespace Scenes = Ryzo::Scripts::Scenes;
using engine::Color;
using engine::ContrastRatio;
using engine::Image;
using Ryzo::Scripts::Manager::MapType;

constexpr const char* kSong = "Rainy Tram - Lo Juniper";
constexpr glm::ivec2 kFrame{540, 960};
constexpr float kAspect = 9.0f / 16.0f;

engine::Window* TheWindow() {
  // Kept for the process: closing video unloads the driver, which the sanitizer then reports.
  static engine::Window* window = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return engine::Window::Create({.size = kFrame, .resizable = false, .vsync = false, .hidden = true}).release();
  }();
  return window;
}

Color Median(std::vector<Color> colours) {
  if (colours.empty()) return Color::Clear();
  const auto middle = colours.begin() + static_cast<std::ptrdiff_t>(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(), [](const Color& a, const Color& b) {
    return engine::RelativeLuminance(a) < engine::RelativeLuminance(b);
  });
  return *middle;
}

struct Case {
  MapType theme;
  int colorSet;
};

std::string Name(const Case& c) {
  return "Map" + std::to_string(static_cast<int>(c.theme)) + "Set" + std::to_string(c.colorSet);
}

class RunPictureTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (!TheWindow() || !(device = engine::GlesDevice::Create())) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    if (!engine::Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS});
    // The picture's size from the first frame on: the steering reads it, so it must not change mid-run.
    const glm::ivec2 size = TheWindow()->DrawableSize();
    engine::Screen::SetSize(size.x, size.y);
    renderer = std::make_unique<engine::Renderer>(*device);
    run = std::make_unique<Scenes::GameplaySceneRun>(
        Scenes::RunSetup{.songID = kSong, .theme = GetParam().theme, .seed = 5, .mapColor = GetParam().colorSet});
    std::string error;
    ASSERT_TRUE(run->Prepare(error)) << error;
    art = std::make_unique<app::SceneArt>(*renderer, GetParam().theme);
    ASSERT_EQ(art->Dress(run->Controller()->gameObject()), std::vector<std::string>{});
    engine::Application::SetDrawHook([this] { Draw(); });
  }
  void TearDown() override {
    engine::Application::SetDrawHook({});
    art.reset();
    run.reset();
    renderer.reset();
    device.reset();
    engine::Resources::SetRoots({});
  }

  void Draw() {
    if (!drawing) return;
    const glm::ivec2 size = TheWindow()->DrawableSize();
    engine::Screen::SetSize(size.x, size.y);
    renderer->BeginFrame(size);
    sceneDraw.Submit(*renderer, kAspect);
    engine::Canvas::DrawAll(*renderer);
    renderer->EndFrame();
    frame = device->ReadPixels();
  }
  // Steps the run to a run time, drawing only the last frame.
  void StepTo(float seconds) {
    drawing = false;
    while (run->Controller()->TimePlaying() < seconds && run->Step()) {
    }
    drawing = true;
    run->Step();
  }
  void Save(const std::string& what) {
    engine::Screenshot::WritePng(
        frame, (std::filesystem::temp_directory_path() / (Name(GetParam()) + "-" + what + ".png")).string());
  }
  Color At(glm::ivec2 p) const {
    return frame.ColorAt(std::clamp(p.x, 0, frame.Width() - 1), std::clamp(p.y, 0, frame.Height() - 1));
  }
  // A world point's pixel, counted from the top left.
  glm::ivec2 PixelOf(glm::vec3 world) const {
    const glm::vec3 v = engine::Camera::main()->WorldToViewportPoint(world, kAspect);
    return {static_cast<int>(v.x * static_cast<float>(frame.Width())),
            static_cast<int>((1.0f - v.y) * static_cast<float>(frame.Height()))};
  }

  // The first tile ahead, still untouched: what the player aims for.
  const Ryzo::Scripts::Gameplay::Arena::Tile::TileHop* NextTile() const {
    const float now = run->Controller()->TimePlaying();
    const Ryzo::Scripts::Gameplay::Arena::Tile::TileHop* next = nullptr;
    for (const auto& tile : run->Controller()->ArenaTileController()->TileHops())
      if (tile && tile->gameObject().activeInHierarchy() && tile->Timestamp() > now + 0.05f &&
          (!next || tile->Timestamp() < next->Timestamp()))
        next = tile.Get();
    return next;
  }
  struct TileLook {
    glm::ivec2 pixel;  // the centre's
    int width;         // pixels across one tile width (3.975 world units)
    float contrast;    // against the floor beside it
  };
  TileLook NextTileLook() const {
    const glm::vec3 centre = NextTile()->transform().position();
    const glm::ivec2 tilePixel = PixelOf(centre);
    const int width = PixelOf(centre + glm::vec3(2.0f, 0, 0)).x - PixelOf(centre - glm::vec3(2.0f, 0, 0)).x;
    std::vector<Color> tile, floor;
    for (int d = -width / 6; d <= width / 6; ++d) tile.push_back(At(tilePixel + glm::ivec2(d, 0)));
    // The floor a tile and a half to either side, at the same depth.
    for (float side : {-1.0f, 1.0f})
      for (float offset : {5.5f, 6.0f, 6.5f}) floor.push_back(At(PixelOf(centre + glm::vec3(side * offset, 0, 0))));
    return {tilePixel, width, ContrastRatio(Median(tile), Median(floor))};
  }

  std::unique_ptr<engine::GlesDevice> device;
  std::unique_ptr<engine::Renderer> renderer;
  std::unique_ptr<Scenes::GameplaySceneRun> run;
  std::unique_ptr<app::SceneArt> art;
  engine::SceneDraw sceneDraw;
  bool drawing = false;
  Image frame;
};

TEST_P(RunPictureTest, TheNextTileStandsOutFromTheFloorBesideIt) {
  // Once the tiles come a beat or less apart, just after a landing.
  StepTo(3.0f);
  while (run->Controller()->TimePlaying() < 30.0f &&
         !(NextTile() && NextTile()->Timestamp() - run->Controller()->TimePlaying() < 0.6f))
    StepTo(run->Controller()->TimePlaying() + 0.02f);
  ASSERT_NE(NextTile(), nullptr);
  ASSERT_FALSE(frame.Empty());
  Save("tile");
  const TileLook look = NextTileLook();
  EXPECT_GE(look.width, 60) << "the next tile is too small to aim for at a glance";
  EXPECT_GE(look.contrast, 3.0f) << "tile at pixel " << look.pixel.x << "," << look.pixel.y << " width " << look.width;
}

TEST_P(RunPictureTest, TheDropFlashesForAMomentAndItsTilesStillRead) {
  // The song's drop starts at 85.333 s; the drop-beat tile at 88 s brings no colour change, so only the
  // pulse changes the picture from one moment to the next.
  constexpr float kDrop = 88.0f;
  // The road, below the labels and the sky: where a flash over a bright sky still shows.
  auto roadLight = [&] {
    double sum = 0;
    int count = 0;
    for (int y = frame.Height() * 55 / 100; y < frame.Height() * 95 / 100; y += 4)
      for (int x = 0; x < frame.Width(); x += 4, ++count) sum += engine::RelativeLuminance(frame.ColorAt(x, y));
    return static_cast<float>(sum / std::max(count, 1));
  };
  StepTo(kDrop - 0.05f);
  const float before = roadLight();
  StepTo(kDrop + 0.02f);
  Save("drop");
  const float during = roadLight();
  EXPECT_GE((during + 0.05f) / (before + 0.05f), 1.15f) << "the drop looks like the beat before it";
  ASSERT_NE(NextTile(), nullptr);
  const TileLook look = NextTileLook();
  EXPECT_GE(look.contrast, 3.0f) << "the flash washes out the next tile at pixel " << look.pixel.x << ","
                                 << look.pixel.y;
}

TEST_P(RunPictureTest, TheWayAheadIsLitBeforeALateFirstTile) {
  // The song's first onset comes 5.3 s in; its tile comes into view at 3.1 s.
  const auto* ball = run->Controller()->CharacterMainController().Get();
  ASSERT_NE(ball, nullptr);
  const engine::SceneObject& arena = run->Controller()->gameObject();
  const engine::SceneObject* leadIn = nullptr;
  for (int i = 0; i < arena.childCount(); ++i)
    if (arena.GetChild(i).name() == "Lead In") leadIn = &arena.GetChild(i);
  ASSERT_NE(leadIn, nullptr);
  for (float t : {0.3f, 1.4f, 2.6f}) {
    StepTo(t);
    float best = 0;
    for (int i = 0; i < leadIn->childCount(); ++i) {
      const engine::SceneObject& light = leadIn->GetChild(i);
      const glm::vec3 at = light.transform().position();
      if (!light.activeInHierarchy() || at.z < ball->transform().position().z + 5.0f) continue;
      std::vector<Color> floor;
      for (float side : {-6.0f, 6.0f}) floor.push_back(At(PixelOf(at + glm::vec3(side, 0, 0))));
      best = std::max(best, ContrastRatio(At(PixelOf(at)), Median(floor)));
    }
    if (best < 1.5f) Save("lead-in");
    EXPECT_GE(best, 1.5f) << "no light on the road ahead at run time " << t;
  }
}

TEST_P(RunPictureTest, AJudgementLabelReadsAgainstWhatIsRightAroundItsLetters) {
  // The bot lands every tile perfectly: the gold label is up for a moment after each landing.
  const Color gold{1.0f, 0.85f, 0.3f, 1.0f};
  auto isLabel = [&](Color c) {
    return std::abs(c.r - gold.r) + std::abs(c.g - gold.g) + std::abs(c.b - gold.b) < 0.15f;
  };
  // The labels sit in the upper third, around 0.28 of the height down.
  const int top = kFrame.y * 20 / 100, bottom = kFrame.y * 36 / 100;
  std::vector<std::uint8_t> mask;
  int found = 0;
  for (float t = 3.0f; t < 12.0f && found < 200; t += 0.05f) {
    StepTo(t);
    mask.assign(static_cast<std::size_t>(frame.Width() * frame.Height()), 0);
    found = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < frame.Width(); ++x)
        if (isLabel(frame.ColorAt(x, y))) mask[static_cast<std::size_t>(y * frame.Width() + x)] = 1, ++found;
  }
  if (found < 200) Save("label-missing");
  ASSERT_GE(found, 200) << "no Perfect label came up";
  Save("label");
  // What lies behind the letters: the ring two to three pixels out from them.
  auto near = [&](int x, int y, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < frame.Width() && py < frame.Height() &&
            mask[static_cast<std::size_t>(py * frame.Width() + px)])
          return true;
      }
    return false;
  };
  std::vector<Color> letters, around;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < frame.Width(); ++x) {
      if (mask[static_cast<std::size_t>(y * frame.Width() + x)])
        letters.push_back(frame.ColorAt(x, y));
      else if (near(x, y, 3) && !near(x, y, 1))
        around.push_back(frame.ColorAt(x, y));
    }
  ASSERT_FALSE(around.empty());
  EXPECT_GE(ContrastRatio(Median(letters), Median(around)), 4.5f);
}

INSTANTIATE_TEST_SUITE_P(EveryColourSet, RunPictureTest,
                         ::testing::ValuesIn(std::vector<Case>{{MapType::Map1, 1},
                                                               {MapType::Map1, 2},
                                                               {MapType::Map1, 3},
                                                               {MapType::Map1, 4},
                                                               {MapType::Map2, 1},
                                                               {MapType::Map2, 2},
                                                               {MapType::Map2, 3},
                                                               {MapType::Map2, 4},
                                                               {MapType::Map3, 1},
                                                               {MapType::Map3, 2},
                                                               {MapType::Map3, 3},
                                                               {MapType::Map3, 4}}),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
