// Readability of the menu as it is drawn: every label on the home screen's pages, the achievements, the
// rewards and the settings, in each theme, reaches 4.5:1 against what lies behind its letters. Measured
// on rendered frames: each label is drawn once with and once without itself, the pixels it changes most
// are its letters, and the frame without it gives what they are read against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/math/PlatformRandom.h"
#include "engine/platform/Window.h"
#include "engine/render/Color.h"
#include "engine/render/GlesDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "manager/SceneLoader.h"
#include "engine/ui/Button.h"
#include "ui/achievement/UIAchievement.h"
#include "ui/home/UIHomeTop.h"
#include "ui/reward/UIReward.h"
#include "ui/setting/UISetting.h"

namespace menutest {
namespace {

using engine::Color;

constexpr glm::ivec2 kPicture{540, 960};

engine::Window* MenuWindow() {
  // Kept for the process: closing video unloads the driver, which the sanitizer then reports.
  static engine::Window* window = [] {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return engine::Window::Create({.size = kPicture, .resizable = false, .vsync = false, .hidden = true}).release();
  }();
  return window;
}

Color MedianByLuminance(std::vector<Color> colours) {
  const auto middle = colours.begin() + static_cast<std::ptrdiff_t>(colours.size() / 2);
  std::nth_element(colours.begin(), middle, colours.end(), [](const Color& a, const Color& b) {
    return engine::RelativeLuminance(a) < engine::RelativeLuminance(b);
  });
  return *middle;
}

std::string PathOf(const engine::Transform& at) {
  const engine::Transform* parent = at.parent();
  return (parent ? parent->gameObject().name() + "/" : "") + at.gameObject().name();
}

float Difference(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class MenuContrastTest : public MenuTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    if (!MenuWindow() || !Device()) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
    if (!engine::Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
    engine::Renderer::SetCurrent(&TheRenderer());  // the screens' pictures are made for it as they are built
    const glm::ivec2 size = MenuWindow()->DrawableSize();
    engine::Screen::SetSize(size.x, size.y);
    // The menu is drawn in the theme drawn at start-up: a seed whose first draw is the theme wanted.
    for (std::uint64_t seed = 1;; ++seed) {
      engine::PlatformRandom::Seed(seed);
      if (engine::PlatformRandom::Range(0, 3) != GetParam() - 1) continue;
      engine::PlatformRandom::Seed(seed);
      break;
    }
    int builtIn = 0;
    const auto watch = engine::SceneManager::AddSceneWatcher([&](std::string_view name, bool loaded) {
      if (loaded && name == Ryzo::Scripts::Manager::SceneLoader::MenuScene) builtIn = GamePref::PlayingMapID();
    });
    StartGame();
    engine::SceneManager::RemoveSceneWatcher(watch);
    ASSERT_EQ(builtIn, GetParam()) << "the menu was built in another theme";
  }
  // One device and renderer for the process, as in the game: the screens keep the pictures they made
  // for a renderer, and a later one at the same address would be handed a dead one's textures.
  // Kept, like the window, to the end of the process.
  static engine::GlesDevice* Device() {
    static engine::GlesDevice* device = engine::GlesDevice::Create().release();
    return device;
  }
  static engine::Renderer& TheRenderer() {
    static auto* renderer = new engine::Renderer(*Device());
    return *renderer;
  }

  engine::Image Draw() {
    TheRenderer().BeginFrame(MenuWindow()->DrawableSize());
    engine::Canvas::DrawAll(TheRenderer());
    TheRenderer().EndFrame();
    return Device()->ReadPixels();
  }

  // Every label of the screen top, on the frame as it stands (no frame is stepped between the
  // drawings), judged as the file comment says; the labels below 4.5:1 are listed. Screens under it
  // lie behind a veil and are not read.
  std::string Unreadable(const std::string& where, const engine::Component& top) {
    const engine::Image with = Draw();
    engine::Screenshot::WritePng(with, (std::filesystem::temp_directory_path() /
                                        ("menu-theme" + std::to_string(GetParam()) + "-" + where + ".png"))
                                           .string());
    std::ostringstream problems;
    int judged = 0;
    for (engine::Text* label : engine::FindObjectsOfType<engine::Text>()) {
      if (!label->transform().IsChildOf(top.transform()) || !label->isActiveAndEnabled() || label->color.a < 0.5f || label->text().find_first_not_of(' ') == std::string::npos)
        continue;
      // Print under 8 pixels (the small print on a record's label) is part of a picture, not read.
      if (label->fontSize * label->transform().lossyScale().y < 8.0f) continue;
      const Color kept = label->color;
      label->color.a = 0.0f;
      const engine::Image without = Draw();
      label->color = kept;
      const engine::Rect area = label->rectTransform()->WorldRect();
      const int x0 = std::max(0, static_cast<int>(std::floor(area.xMin())));
      const int x1 = std::min(with.Width() - 1, static_cast<int>(std::ceil(area.xMax())));
      const int y0 = std::max(0, with.Height() - 1 - static_cast<int>(std::ceil(area.yMax())));
      const int y1 = std::min(with.Height() - 1, with.Height() - 1 - static_cast<int>(std::floor(area.yMin())));
      float most = 0.0f;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) most = std::max(most, Difference(with.ColorAt(x, y), without.ColorAt(x, y)));
      if (most < 0.02f) continue;  // covered, clipped or off the screen: nothing of it is seen
      std::vector<Color> letters, behind;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (Difference(with.ColorAt(x, y), without.ColorAt(x, y)) >= 0.8f * most) {
            letters.push_back(with.ColorAt(x, y));
            behind.push_back(without.ColorAt(x, y));
          }
      if (letters.size() < 6) continue;  // a sliver at the edge of a mask
      ++judged;
      const float ratio = engine::ContrastRatio(MedianByLuminance(letters), MedianByLuminance(behind));
      if (ratio < 4.5f) problems << "  \"" << label->text() << "\" (" << PathOf(label->transform()) << "): " << ratio << ":1\n";
    }
    EXPECT_GT(judged, 3) << where << ": too few labels were seen to judge the screen";
    return problems.str();
  }

};

TEST_P(MenuContrastTest, EveryLabelOfEveryMenuScreenReadsAgainstWhatLiesBehindIt) {
  auto& pager = *Bottom().MainScroll();
  for (int page = 0; page < static_cast<int>(Bottom().KindMusicScrolls().size()); ++page) {
    pager.ScrollToPage(page);
    Seconds(1.5);
    EXPECT_EQ(Unreadable("page" + std::to_string(page), Home()), "") << "home page " << page;
  }
  // Each list opens from its button on the home screen, as a player opens it, and closes again.
  const auto screen = [&]<class Screen>(engine::Button* button, const char* name, Screen*) {
    ASSERT_NE(button, nullptr) << name;
    Tap(*button);
    Seconds(1.5);
    ASSERT_TRUE(VelBaseUIController::IsScreenInTopStack<Screen>()) << name;
    EXPECT_EQ(Unreadable(name, *VelBaseUIController::GetScreen<Screen>()), "") << name;
    VelBaseUIController::PopScreen(true, true);
    Seconds(1.0);
  };
  auto& top = *Home().UIHomeTop();
  screen(top.AchieveButton(), "achievements", static_cast<Ryzo::Scripts::UI::Achievement::UIAchievement*>(nullptr));
  screen(top.RewardButton(), "rewards", static_cast<Ryzo::Scripts::UI::Reward::UIReward*>(nullptr));
  screen(top.SettingButton(), "settings", static_cast<Ryzo::Scripts::UI::Setting::UISetting*>(nullptr));
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, MenuContrastTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Theme" + std::to_string(info.param); });

}  // namespace
}  // namespace menutest
