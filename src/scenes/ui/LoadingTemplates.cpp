/*
 * Builds the splash, the loading screen and the screen shown during a run from the shared kit. The
 * splash makes a canvas of its own and uses palette 1, while the other two go under a canvas the
 * caller passes and take the caller's theme. Each function adds the screen's component to its
 * root, and the loading and run screens also hand theirs the parts it works with. The run's screen
 * gets no background gradient, which would cover the run behind it.
 */
#include "scenes/ui/LoadingTemplates.h"

#include "gameplay/console/SteeringArea.h"
#include "scenes/ui/UIKit.h"
#include "toolkit/tween/VelTweenPosition.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::TextAnchor;
using glm::vec2;
namespace kit = UIKit;

using namespace kit::Anchors;
constexpr int kSplashSortingOrder = 100;

// A screen's root: a rectangle over the whole canvas with a background gradient.
engine::RectTransform& ScreenRoot(engine::Transform& canvas, const std::string& name, const kit::Palette& palette) {
  // The gradient is the first child, so whatever a caller adds to the root later is drawn over it.
  engine::RectTransform& root = kit::Fill(canvas, name);
  kit::Gradient(kit::Fill(root, "Background"), palette.backgroundBottom, palette.backgroundTop);
  return root;
}

}  // namespace

UI::Loading::FirstLoading& BuildFirstLoading() {
  const kit::Palette& palette = kit::PaletteOf(1);
  engine::Canvas& canvas = kit::ScreenCanvas("FirstLoading Canvas", kSplashSortingOrder);
  engine::RectTransform& root = ScreenRoot(canvas.rectTransform(), "FirstLoading", palette);
  kit::Label(kit::Box(root, "Title", kCentre, {0, 120}, {1000, 220}), "pulsehop", 180, palette.text,
             TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  kit::Label(kit::Box(root, "Tagline", kCentre, {0, -40}, {1000, 80}), "Every tile is a beat", 54, palette.textDim);
  auto& splash = root.gameObject().AddComponent<UI::Loading::FirstLoading>();
  kit::FadeInOut(splash, 0.4f);
  return splash;
}

UI::Loading::UILoading& BuildLoadingScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  engine::RectTransform& root = ScreenRoot(canvas, "UILoading", palette);
  kit::Label(kit::Box(root, "Heading", kCentre, {0, 160}, {1000, 140}), "Get ready", 110, palette.text,
             TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  auto& screen = root.gameObject().AddComponent<UI::Loading::UILoading>();
  screen.loadingText = &kit::Label(kit::Box(root, "loadingText", kCentre, {0, -60}, {1000, 80}), "", 52, palette.textDim);
  screen.loadingProgress =
      &kit::ProgressBar(root, "loadingProgress", kCentre, {0, -160}, {760, 36}, palette.panel, palette.accent);
  kit::FadeInOut(screen);
  return screen;
}

UI::Endgame::UIGameplay& BuildGameplayScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  engine::RectTransform& root = kit::Fill(canvas, "UIGameplay");
  auto& screen = root.gameObject().AddComponent<UI::Endgame::UIGameplay>();
  // Under everything else on the run's screen, and invisible: the presses that start steering.
  engine::RectTransform& playArea = kit::Fill(root, "Play Area");
  // The clear colour hides the panel but, unlike the hint and the hand below, it stays a raycast
  // target and so still receives presses. It has to come before the other children to lie under
  // them.
  kit::Panel(playArea, engine::Color::Clear(), 0);
  playArea.gameObject().AddComponent<Gameplay::Console::SteeringArea>();
  engine::Text& score = kit::Label(kit::Box(root, "scoreText", kTop, {0, -150}, {900, 160}), "0", 130,
                                   palette.text, TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  kit::Readable(score);  // over the brightest skies too
  screen.scoreText = &score;

  // The hint covers the lower play area until the first touch; touches pass through it to the run.
  engine::RectTransform& hint = kit::Box(root, "hidePanel", kBottom, {0, 420}, {860, 300});
  kit::Panel(hint, palette.panel).raycastTarget = false;
  kit::Label(kit::Box(hint, "Hint", kTop, {0, -80}, {800, 90}), "Drag left and right", 60, palette.text);
  engine::RectTransform& hand = kit::Box(hint, "Hand", kBottom, {0, 90}, {90, 90});
  kit::Panel(hand, palette.accent, 45).raycastTarget = false;
  auto& sweep = hand.gameObject().AddComponent<Vel_Package::VelTweenPosition>();
  sweep.Reset();
  // The height of 90 repeats the hand's own position in the hint, so the sweep is purely sideways:
  // 480 units in 0.9 seconds, inside the 860 wide panel.
  sweep.from = {-240, 90};
  sweep.to = {240, 90};
  sweep.duration = 0.9f;
  sweep.styleForward = Vel_Package::Style::Loop;
  sweep.easeForward = engine::tween::Ease::InOutSine;
  // The hand is a child of the hint, so hiding this one object removes the panel, the text and the
  // hand together.
  screen.hidePanel = &hint.gameObject();
  screen.tweenHand = &sweep;
  return screen;
}

}  // namespace Ryzo::Scripts::Scenes
