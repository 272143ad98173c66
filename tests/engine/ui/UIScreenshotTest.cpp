// One UI screen drawn by the real GL ES device on an offscreen window and written to a PNG
// (pulsehop_ui_screen.png in the temporary folder) for a person to look at; a few pixels are checked.
// Skips when this machine cannot make a GL ES 3 context.
#include "ScreenshotFixture.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

using UIScreenshotTest = ScreenshotFixture;

TEST_F(UIScreenshotTest, AHomeLikeScreen) {
  Sprite rounded = MakeSprite(ProceduralTexture::RoundedRect(128, 128, 28));
  rounded.border = {40, 40, 40, 40};
  const Sprite ring = MakeSprite(ProceduralTexture::Ring(128, 0.7f));

  UIImage& background = ImageAt("background", {0, 0}, {0, 0});
  background.rectTransform()->Stretch();
  background.sprite =
      MakeSprite(ProceduralTexture::VerticalGradient(4, 64, {0.10f, 0.05f, 0.25f, 1}, {0.35f, 0.10f, 0.45f, 1}));

  // Top bar: coins and a title.
  UIImage& bar = ImageAt("top bar", {0, 0}, {0, 160});
  bar.rectTransform()->SetAnchors({0, 1}, {1, 1});
  bar.rectTransform()->SetPivot({0.5f, 1});
  bar.rectTransform()->SetSizeDelta({0, 160});
  bar.rectTransform()->SetAnchoredPosition({0, 0});
  bar.color = {0, 0, 0, 0.35f};
  Label("pulsehop", {0, -10}, {700, 120}, 90, bar.rectTransform()).fontStyle = FontStyle::Bold;
  RectTransform& coins =
      *Label("1500", {0, 0}, {300, 100}, 56, bar.rectTransform(), TextAnchor::MiddleRight).rectTransform();
  coins.SetAnchors({1, 0.5f}, {1, 0.5f});
  coins.SetPivot({1, 0.5f});
  coins.SetAnchoredPosition({-40, 0});

  // A song list in a masked scroll view; rows half out of the window are cut at its edge.
  UIImage& window = ImageAt("list", {0, 80}, {900, 1000});
  window.color = {1, 1, 1, 0.08f};
  window.gameObject().AddComponent<Mask>();
  RectTransform& content = Element("content", {0, 0}, {0, 1400}, window.rectTransform());
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 1400});
  content.SetAnchoredPosition({0, 180});  // scrolled so the first row is half hidden
  window.gameObject().AddComponent<ScrollRect>().content = &content;
  const char* songs[] = {"Neon Skyline", "Midnight Runner - an extended title that overflows", "Pulse of the City",
                         "Velvet Drop", "Paper Planes"};
  for (int i = 0; i < 5; ++i) {
    UIImage& row = ImageAt(songs[i], {0, -140 - 260.0f * i}, {820, 220}, &content);
    row.rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    row.rectTransform()->SetAnchoredPosition({0, -140 - 260.0f * i});
    row.sprite = rounded;
    row.type = UIImage::Type::Sliced;
    row.color = i == 1 ? Color{1.0f, 0.55f, 0.2f, 1} : Color{0.25f, 0.2f, 0.5f, 1};
    row.gameObject().AddComponent<Button>();
    Label(songs[i], {40, 0}, {700, 200}, 48, row.rectTransform(), TextAnchor::MiddleLeft).horizontalOverflow =
        HorizontalWrapMode::Overflow;
  }

  // Bottom: a progress bar, a countdown ring a third gone, a half-faded play button and a toggle.
  UIImage& track = ImageAt("progress track", {0, -560}, {800, 40});
  track.color = {1, 1, 1, 0.2f};
  UIImage& fill = ImageAt("progress fill", {0, 0}, {800, 40}, track.rectTransform());
  fill.type = UIImage::Type::Filled;
  fill.fillMethod = UIImage::FillMethod::Horizontal;
  fill.fillAmount = 0.62f;
  fill.color = {0.3f, 0.9f, 0.5f, 1};
  UIImage& timer = ImageAt("timer", {-300, -760}, {220, 220});
  timer.sprite = ring;
  timer.type = UIImage::Type::Filled;
  timer.fillOrigin = static_cast<int>(UIImage::Origin360::Top);
  timer.fillAmount = 2.0f / 3.0f;
  timer.color = {1, 0.85f, 0.2f, 1};
  Label("3", {0, 0}, {220, 220}, 90, timer.rectTransform());
  UIImage& play = ImageAt("play", {100, -760}, {360, 160});
  play.sprite = rounded;
  play.type = UIImage::Type::Sliced;
  play.color = {0.2f, 0.75f, 1.0f, 1};
  play.gameObject().AddComponent<Button>();
  play.gameObject().AddComponent<CanvasGroup>().alpha = 0.6f;
  Label("PLAY", {0, 0}, {360, 160}, 64, play.rectTransform()).fontStyle = FontStyle::Bold;
  UIImage& toggleBack = ImageAt("vibration", {390, -760}, {120, 120});
  toggleBack.sprite = rounded;
  UIImage& mark = ImageAt("vibration mark", {0, 0}, {70, 70}, toggleBack.rectTransform());
  mark.color = {0.2f, 0.7f, 0.3f, 1};
  Toggle& toggle = toggleBack.gameObject().AddComponent<Toggle>();
  toggle.graphic = &mark;
  toggle.SetIsOn(true);
  Frame();

  Shoot("pulsehop_ui_screen.png");

  const Color filled = ColorAt(glm::vec2(-300, -560)), unfilled = ColorAt(glm::vec2(300, -560));
  EXPECT_GT(filled.g, 0.7f);
  EXPECT_LT(unfilled.g, 0.5f);
  const Color outsideList = ColorAt(glm::vec2(0, 80 + 520));  // just above the list window: the first row is cut off
  EXPECT_LT(outsideList.r, 0.5f);
}

}  // namespace
}  // namespace uitest
