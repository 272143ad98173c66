// Text effects and UI particles drawn by the real GL ES device and written to PNGs in the temporary
// folder for a person to look at (pulsehop_ui_text_effects.png, pulsehop_ui_particles.png); pixels that
// show each effect did its job are checked.
#include <cmath>

#include "ScreenshotFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIParticleSystem.h"

namespace uitest {
namespace {

using UIEffectsScreenshotTest = ScreenshotFixture;

bool IsDark(const Color& c) { return std::max({c.r, c.g, c.b}) < 0.25f; }
bool IsWhite(const Color& c) { return std::min({c.r, c.g, c.b}) > 0.85f; }
// Every colour of the busy background has a bright channel and a dark one: neither black nor white.
bool IsBackground(const Color& c) { return std::max({c.r, c.g, c.b}) > 0.5f && std::min({c.r, c.g, c.b}) < 0.5f; }

// Diagonal stripes in three loud colours with a little noise in them.
engine::Image BusyPicture() {
  const Color stripes[] = {{1.0f, 0.55f, 0.1f, 1}, {0.1f, 0.65f, 0.75f, 1}, {0.95f, 0.3f, 0.7f, 1}};
  return ProceduralTexture::FromFunction(256, 256, [&](float u, float v) {
    const int band = int(std::floor((u + v) * 9.0f)) % 3;
    const float grain = 0.9f + 0.1f * std::sin(u * 157.0f) * std::sin(v * 113.0f);
    const Color c = stripes[band];
    return Color{c.r * grain, c.g * grain, c.b * grain, 1};
  });
}

// The first pixel from from towards to (exclusive) along a row (vertical: a column) that matches.
template <class Match>
int First(const engine::Image& frame, bool vertical, int line, int from, int to, Match match) {
  const int step = to >= from ? 1 : -1;
  for (int i = from; i != to; i += step)
    if (match(vertical ? frame.ColorAt(line, i) : frame.ColorAt(i, line))) return i;
  return -1;
}

TEST_F(UIEffectsScreenshotTest, OutlinedAndShadowedTextStaysReadableOnABusyPicture) {
  UIImage& background = ImageAt("background", {0, 0}, {0, 0});
  background.rectTransform()->Stretch();
  background.sprite = MakeSprite(BusyPicture());

  Text& title = Label("pulsehop", {0, 620}, {1000, 200}, 150, &canvasRect());
  title.fontStyle = FontStyle::Bold;
  title.outline = {.enabled = true, .color = {0.1f, 0.05f, 0.2f, 1}, .distance = 6};
  title.shadow = {.enabled = true, .color = {0, 0, 0, 0.6f}, .distance = {10, -12}};
  Label("A plain white label", {0, 380}, {1000, 120}, 72, &canvasRect());
  Text& outlined = Label("HI outline", {0, 140}, {1000, 160}, 110, &canvasRect());
  outlined.outline = {.enabled = true, .color = Color::Black(), .distance = 6};
  Text& shadowed = Label("I shadow", {0, -120}, {1000, 160}, 110, &canvasRect());
  shadowed.shadow = {.enabled = true, .color = Color::Black(), .distance = {12, -12}};
  Text& both = Label("Best score 1500", {0, -380}, {1000, 120}, 80, &canvasRect());
  both.color = {1, 0.9f, 0.3f, 1};
  both.fontStyle = FontStyle::Bold;
  both.outline = {.enabled = true, .color = {0.15f, 0.05f, 0, 1}, .distance = 4};
  both.shadow = {.enabled = true, .color = {0, 0, 0, 0.5f}, .distance = {6, -8}};
  Frame();
  Shoot("pulsehop_ui_text_effects.png");

  {
    // Left of the H's first stem: the glyph, then the dark ring, then the picture again.
    SCOPED_TRACE("outline");
    const glm::ivec2 centre = PixelAt({0, 140});
    const int left = PixelAt({-500, 140}).x;
    const int glyph = First(frame, false, centre.y, left, centre.x, IsWhite);
    ASSERT_GT(glyph, left);
    EXPECT_TRUE(IsDark(frame.ColorAt(glyph - 2, centre.y)));
    EXPECT_TRUE(IsBackground(frame.ColorAt(glyph - 8, centre.y)));
    // Above the stem's top the ring closes too.
    const int top = PixelAt({0, 140 + 80}).y;
    const int stemTop = First(frame, true, glyph + 1, top, centre.y, IsWhite);
    ASSERT_GT(stemTop, top);
    EXPECT_TRUE(IsDark(frame.ColorAt(glyph + 1, stemTop - 2)));
  }
  {
    // The I's stem: its shadow falls right of it and not left of it.
    SCOPED_TRACE("shadow");
    const glm::ivec2 centre = PixelAt({0, -120});
    const int left = PixelAt({-500, -120}).x;
    const int stemLeft = First(frame, false, centre.y, left, centre.x, IsWhite);
    ASSERT_GT(stemLeft, left);
    const int stemRight = First(frame, false, centre.y, stemLeft, centre.x, [](const Color& c) { return !IsWhite(c); });
    ASSERT_GT(stemRight, stemLeft);
    EXPECT_TRUE(IsDark(frame.ColorAt(stemRight + 2, centre.y))) << "6 pixels of shadow right of the stem";
    EXPECT_TRUE(IsBackground(frame.ColorAt(stemRight + 12, centre.y)));
    EXPECT_TRUE(IsBackground(frame.ColorAt(stemLeft - 2, centre.y))) << "no shadow on the light side";
  }
}

TEST_F(UIEffectsScreenshotTest, ParticlesDrawBetweenTheLowerAndTheUpperPanel) {
  UIImage& background = ImageAt("background", {0, 0}, {0, 0});
  background.rectTransform()->Stretch();
  background.sprite =
      MakeSprite(ProceduralTexture::VerticalGradient(4, 64, {0.04f, 0.03f, 0.1f, 1}, {0.12f, 0.05f, 0.2f, 1}));
  Sprite rounded = MakeSprite(ProceduralTexture::RoundedRect(128, 128, 28));
  rounded.border = {40, 40, 40, 40};
  UIImage& lower = ImageAt("lower panel", {0, 0}, {900, 1100});
  lower.sprite = rounded;
  lower.type = UIImage::Type::Sliced;
  lower.color = {0.2f, 0.25f, 0.6f, 1};

  // A ring of glows round the middle, in three colours and sizes; the first sits under the upper panel.
  UIParticleSystem& effect = Element("sparkles", {0, 0}, {10, 10}).gameObject().AddComponent<UIParticleSystem>();
  auto& art = effect.gameObject().AddComponent<ParticleArt>();
  art.fadeIn = 0.0f;
  art.fadeOut = 0.0f;
  const Color32 tones[] = {{255, 230, 120, 255}, {120, 255, 200, 255}, {255, 140, 220, 255}};
  std::vector<Particle> ring;
  for (int i = 0; i < 24; ++i) {
    const float angle = float(i) / 24.0f * 6.2831853f;
    ring.push_back({.position = {300.0f * std::cos(angle), 300.0f * std::sin(angle), 0.0f},
                    .startLifetime = 10.0f,
                    .remainingLifetime = 10.0f,
                    .startSize = i % 2 ? 70.0f : 130.0f,
                    .startColor = tones[i % 3]});
  }
  effect.system().SetParticles(ring, int(ring.size()));

  // Sparkles rising from the bottom of a masked strip, as a list's backdrop would have them.
  UIImage& strip = ImageAt("strip", {0, -470}, {800, 140});
  strip.color = {0.1f, 0.12f, 0.35f, 1};
  strip.gameObject().AddComponent<Mask>();
  UIParticleSystem& spray =
      Element("spray", {0, -70}, {10, 10}, strip.rectTransform()).gameObject().AddComponent<UIParticleSystem>();
  ParticleSystem::MainModule& main = spray.system().main;
  main.startLifetime = 2.5f;
  main.startSpeed = 90.0f;  // layout units per second
  main.startSize = 36.0f;
  main.startColor = {0.5f, 0.9f, 1.0f, 1};
  spray.system().emission.rateOverTime.constant = 30.0f;
  auto& sprayArt = spray.gameObject().AddComponent<ParticleArt>();
  sprayArt.area = {380, 0, 0};
  sprayArt.spread = 25.0f;
  sprayArt.spreadAxes = {1, 1, 0};
  sprayArt.endSize = 0.4f;
  spray.system().Play();

  UIImage& upper = ImageAt("upper panel", {300, 0}, {260, 260});
  upper.sprite = rounded;
  upper.type = UIImage::Type::Sliced;
  upper.color = {0.9f, 0.3f, 0.35f, 1};
  Text& play = Label("PLAY", {0, 0}, {260, 260}, 64, upper.rectTransform());
  play.fontStyle = FontStyle::Bold;
  play.outline = {.enabled = true, .color = {0.3f, 0.05f, 0.1f, 1}, .distance = 4};
  Frames(150);  // the spray fills its strip; the ring keeps still
  Shoot("pulsehop_ui_particles.png");

  const Color panel = ColorAt(glm::vec2(0, 420));  // far from every glow
  EXPECT_NEAR(panel.b, 0.6f, 0.02f);
  // Sparkles rise past the strip's top but are cut at it: the panel just above is untouched, the
  // strip's top row is lit somewhere.
  float aboveBrightest = 0, insideBrightest = 0;
  for (float x = -390; x <= 390; x += 2) {
    const Color above = ColorAt(glm::vec2(x, -400 + 6));
    const Color inside = ColorAt(glm::vec2(x, -400 - 20));
    aboveBrightest = std::max(aboveBrightest, above.r + above.g + above.b);
    insideBrightest = std::max(insideBrightest, inside.r + inside.g + inside.b);
  }
  EXPECT_NEAR(aboveBrightest, panel.r + panel.g + panel.b, 0.03f);
  EXPECT_GT(insideBrightest, 0.1f + 0.12f + 0.35f + 0.4f);
  const Color glow = ColorAt(glm::vec2(-300, 0));  // the ring's far side: a glow over the lower panel
  EXPECT_GT(glow.r + glow.g + glow.b, panel.r + panel.g + panel.b + 0.6f) << "the glow adds light to the panel";
  const Color covered = ColorAt(glm::vec2(300 + 90, 90));  // the upper panel, above a glow, off its label
  EXPECT_NEAR(covered.r, 0.9f, 0.02f);
  EXPECT_NEAR(covered.g, 0.3f, 0.02f);
  EXPECT_NEAR(covered.b, 0.35f, 0.02f);
}

}  // namespace
}  // namespace uitest
