/*
 * Supplies the palettes and the basic widgets from which the menu screens are assembled. Box and
 * Fill create rectangles; Panel, Label and the shape functions put graphics on them; buttons, bars
 * and scrolling labels combine these. Pictures are generated at run time, and the rounded
 * rectangle and the shapes are cached per renderer, so many widgets share one texture. Without a
 * current renderer the widgets are still built, but without those textures. FadeInOut comes last
 * for a screen and attaches the tweens that show and hide it.
 */
#include "scenes/ui/UIKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Mask.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenControl.h"

namespace Ryzo::Scripts::Scenes::UIKit {

namespace {

using engine::Color;

// Splits 0xRRGGBB into channels from 0 to 1; alpha is passed separately. 0x23d5e8 gives 35, 213
// and 232, or about 0.14, 0.84 and 0.91.
constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
  return Color{static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
               static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// The neon city at night, the river at dusk, the garden in spring.
const Palette kPalettes[3] = {
    {.backgroundTop = Hex(0x2a1650), .backgroundBottom = Hex(0x0b0820), .panel = Hex(0x1d1240, 0.92f),
     .accent = Hex(0x23d5e8), .accentText = Hex(0x0b0820), .text = Hex(0xffffff), .textDim = Hex(0xc9b8f0)},
    {.backgroundTop = Hex(0x174a5c), .backgroundBottom = Hex(0x07202b), .panel = Hex(0x0c3342, 0.92f),
     .accent = Hex(0xffc861), .accentText = Hex(0x1d1405), .text = Hex(0xffffff), .textDim = Hex(0xbfe3ea)},
    {.backgroundTop = Hex(0x6b2e4f), .backgroundBottom = Hex(0x2a1022), .panel = Hex(0x4a1d38, 0.92f),
     .accent = Hex(0xffa6c9), .accentText = Hex(0x2a1022), .text = Hex(0xffffff), .textDim = Hex(0xf6d2e2)},
};

// Must stay larger than two borders, or nothing is left to stretch: two of 50 take up 100 of the
// 128 pixels and leave 28 in the middle.
constexpr int kRoundedTexturePixels = 128;
// Panel divides by this to scale the corners, so picture and scaling change together.
constexpr float kRoundedTextureRadius = 48.0f;

// One rounded-rectangle picture per renderer, sliced by every panel and button.
engine::Sprite RoundedSprite() {
  // With no renderer the empty sprite is returned before the cache is touched, so a later call can
  // still create the picture.
  engine::Renderer* renderer = engine::Renderer::Current();
  if (!renderer) return {};
  static std::map<engine::Renderer*, engine::TextureId> textures;
  auto [it, made] = textures.try_emplace(renderer, engine::kNoTexture);
  // True just for the first request from this renderer; afterwards the stored texture is reused.
  if (made)
    it->second = renderer->CreateTexture(
        engine::ProceduralTexture::RoundedRect(kRoundedTexturePixels, kRoundedTexturePixels, kRoundedTextureRadius));
  // Two pixels more than the radius, so the smoothed end of the curve stays in the corner slice
  // and is not stretched.
  const float border = kRoundedTextureRadius + 2;
  return {.texture = it->second,
          .uv = {},
          .size = {kRoundedTexturePixels, kRoundedTexturePixels},
          .border = {border, border, border, border}};
}

// StarPixel also derives its edge smoothing from this size, so the star must be generated at the
// same resolution.
constexpr int kShapeTexturePixels = 128;

// Alpha of a five-pointed star filling the square: inside when the pixel is nearer the centre than the
// star's edge along its direction, smoothed over about one pixel.
engine::Color StarPixel(float u, float v) {
  constexpr float kOuter = 0.96f;  // point radius, fraction of the half size
  constexpr float kInner = 0.42f;  // inner corner radius
  const float x = u * 2 - 1;
  const float y = v * 2 - 1 + 0.08f;  // a star's visual centre sits a little low
  const float r = std::hypot(x, y);
  const float sector = 2 * std::numbers::pi_v<float> / 5;
  const float half = sector / 2;
  // With x before y, atan2 measures from the vertical axis, where one point of the star lies. The
  // remainder folds the five points into one sector of 72 degrees, and the next line mirrors its
  // second half: 50 degrees becomes 22.
  float a = std::fmod(std::fabs(std::atan2(x, y)), sector);  // 0 along a point
  if (a > half) a = sector - a;
  // The edge from the point (kOuter, 0) to the inner corner (kInner at half), met by the ray at angle a.
  const glm::vec2 point{kOuter, 0};
  const glm::vec2 side = glm::vec2{kInner * std::cos(half), kInner * std::sin(half)} - point;
  const glm::vec2 ray{std::cos(a), std::sin(a)};
  // Distance along the ray to the star's side, found with two cross products. At angle 0 it gives
  // the outer radius 0.96, at half a sector the inner 0.42. The divisor stays above zero
  // throughout that range.
  const float edge = (point.x * side.y - point.y * side.x) / (ray.x * side.y - ray.y * side.x);
  // The square is 2 units wide in these coordinates, so one of its 128 pixels measures about
  // 0.0156.
  const float pixel = 2.0f / kShapeTexturePixels;
  // Alpha is 0.5 on the edge, 1 from half a pixel inside and 0 from half a pixel outside. The
  // colour is white, so the image's own colour tints it.
  return {1, 1, 1, std::clamp((edge - r) / pixel + 0.5f, 0.0f, 1.0f)};
}

// One texture for each pair of renderer and shape, made on first request. A new shape needs its
// own case below; without one, kNoTexture would stay in the cache for it.
engine::TextureId ShapeTexture(Shape shape) {
  engine::Renderer* renderer = engine::Renderer::Current();
  if (!renderer) return engine::kNoTexture;
  static std::map<std::pair<engine::Renderer*, Shape>, engine::TextureId> textures;
  auto [it, made] = textures.try_emplace({renderer, shape}, engine::kNoTexture);
  if (!made) return it->second;
  constexpr int n = kShapeTexturePixels;
  switch (shape) {
    case Shape::Star: it->second = renderer->CreateTexture(engine::ProceduralTexture::FromFunction(n, n, StarPixel)); break;
    case Shape::Disc: it->second = renderer->CreateTexture(engine::ProceduralTexture::SoftCircle(n, 0.97f)); break;
    case Shape::Ring: it->second = renderer->CreateTexture(engine::ProceduralTexture::Ring(n, 0.8f)); break;
  }
  return it->second;
}

}  // namespace

// Themes count from 1, so 2 picks the second palette; 0, 4 or a negative number falls back to the
// first. The reference points into a static table and may be kept, as the row and song card
// templates do.
const Palette& PaletteOf(int theme) { return kPalettes[(theme >= 1 && theme <= 3) ? theme - 1 : 0]; }

engine::Canvas& ScreenCanvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
  engine::RectTransform& rect = engine::CreateUIObject(name, parent);
  auto& canvas = rect.gameObject().AddComponent<engine::Canvas>();
  canvas.sortingOrder = sortingOrder;
  // A match of 1 scales the canvas by height, so vertical distances stay the same in layout units
  // and the width varies with the screen's shape.
  canvas.matchWidthOrHeight = 1.0f;
  return canvas;
}

// Both anchors share one point, so the size is fixed, and the position is that of the box's centre
// relative to the anchor. On a right anchor, -140 with a width of 220 covers 30 to 250 units in
// from the right edge.
engine::RectTransform& Box(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size) {
  engine::RectTransform& rect = engine::CreateUIObject(name, &parent);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// Follows the parent's size. Callers that need a margin move an edge afterwards, as the list
// screen does with its top.
engine::RectTransform& Fill(engine::Transform& parent, const std::string& name) {
  engine::RectTransform& rect = engine::CreateUIObject(name, &parent);
  rect.Stretch();
  return rect;
}

// The sprite's corners are scaled by the radius asked for over the 48 in the picture, so 24 gives
// 0.5. A radius of 0 leaves a plain image, which the veil uses and which the fills turn into the
// Filled type.
engine::UIImage& Panel(engine::RectTransform& rect, engine::Color color, float radius) {
  auto& image = rect.gameObject().AddComponent<engine::UIImage>();
  image.color = color;
  if (radius > 0) {
    image.sprite = RoundedSprite();
    image.type = engine::UIImage::Type::Sliced;
    image.pixelsPerUnitMultiplier = radius / kRoundedTextureRadius;
  }
  return image;
}

engine::RectTransform& VeiledCard(engine::RectTransform& root, const std::string& name, glm::vec2 position,
                                  glm::vec2 size, engine::Color card) {
  // Created before the card, so it lies behind it while covering the whole root.
  Panel(Fill(root, "Veil"), {0.0f, 0.0f, 0.0f, 0.62f}, 0);
  engine::RectTransform& rect = Box(root, name, Anchors::kCentre, position, size);
  Panel(rect, card, 56);
  return rect;
}

// Makes a new texture on each call, since the colours differ, so it suits a screen's background
// and not a repeated row. Four pixels of width are enough because the colour changes vertically.
// Without a renderer a flat top colour stands in.
engine::UIImage& Gradient(engine::RectTransform& rect, engine::Color bottom, engine::Color top) {
  auto& image = rect.gameObject().AddComponent<engine::UIImage>();
  if (engine::Renderer* renderer = engine::Renderer::Current())
    image.sprite = {.texture = renderer->CreateTexture(engine::ProceduralTexture::VerticalGradient(4, 256, bottom, top))};
  else
    image.color = top;
  return image;
}

// Adds the text to the rectangle it is given and creates no child. Where that rectangle already
// carries an image, callers pass a stretched child, as TextButton does.
engine::Text& Label(engine::RectTransform& rect, const std::string& words, float fontSize, engine::Color color,
                    engine::TextAnchor alignment, engine::FontStyle style) {
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.SetText(words);
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = alignment;
  text.fontStyle = style;
  return text;
}

// The height decides the look: 110 gives a corner radius of 55, half the height, and a font of
// 46.2. Words do not change the size, so long ones need a wider box.
engine::Button& TextButton(engine::Transform& parent, const std::string& name, const std::string& words,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Palette& palette) {
  engine::RectTransform& rect = Box(parent, name, anchor, position, size);
  engine::UIImage& face = Panel(rect, palette.accent, size.y * 0.5f);
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  button.targetGraphic = &face;
  Label(Fill(rect, "Label"), words, size.y * 0.42f, palette.accentText, engine::TextAnchor::MiddleCenter,
        engine::FontStyle::Bold);
  return button;
}

// Returns the inner fill and not the box, because the caller moves the bar through its fillAmount.
// It starts at 0, an empty bar.
engine::UIImage& ProgressBar(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, engine::Color track, engine::Color fill) {
  engine::RectTransform& rect = Box(parent, name, anchor, position, size);
  Panel(rect, track, size.y * 0.5f);
  engine::RectTransform& inner = Fill(rect, "Fill");
  // No rounding here, as the Filled type set next takes the place of the sliced one.
  engine::UIImage& bar = Panel(inner, fill, 0);
  bar.type = engine::UIImage::Type::Filled;
  bar.fillMethod = engine::UIImage::FillMethod::Horizontal;
  bar.fillOrigin = static_cast<int>(engine::UIImage::OriginHorizontal::Left);
  bar.fillAmount = 0;
  return bar;
}

// The outer box clips and the child holds the text. The words start empty and are supplied later
// through the returned component.
Vel_Package::VelMaskText& ScrollingLabel(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                                         glm::vec2 position, glm::vec2 size, float fontSize, engine::Color color,
                                         engine::FontStyle style) {
  engine::RectTransform& mask = Box(parent, name, anchor, position, size);
  // Gives the mask its shape, yet lets presses through to the row or card beneath.
  mask.gameObject().AddComponent<engine::UIImage>().raycastTarget = false;
  mask.gameObject().AddComponent<engine::Mask>().showMaskGraphic = false;
  engine::RectTransform& line = engine::CreateUIObject("Text", &mask);
  // Anchor and pivot both lie on the left edge, so a text starts at the mask's left side and runs
  // out to the right.
  line.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
  line.SetPivot({0.0f, 0.5f});
  line.SetSizeDelta(size);
  line.SetAnchoredPosition({0.0f, 0.0f});
  engine::Text& text = Label(line, "", fontSize, color, engine::TextAnchor::MiddleLeft, style);
  // Keeps a long text on one line that runs past the box instead of wrapping; the mask cuts off
  // the rest.
  text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // Added after the text child, so the child already exists when Reset runs.
  auto& scrolling = mask.gameObject().AddComponent<Vel_Package::VelMaskText>();
  scrolling.Reset();
  return scrolling;
}

engine::UIImage& Circle(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        float diameter, engine::Color color) {
  // A square whose corner radius is half its side, so the shared rounded picture serves for
  // circles too.
  engine::UIImage& image = Panel(Box(parent, name, anchor, position, {diameter, diameter}), color, diameter * 0.5f);
  image.raycastTarget = false;
  return image;
}

engine::UIImage& ShapeImage(engine::Transform& parent, const std::string& name, Shape shape, glm::vec2 anchor,
                            glm::vec2 position, float diameter, engine::Color color) {
  auto& image = Box(parent, name, anchor, position, {diameter, diameter}).gameObject().AddComponent<engine::UIImage>();
  image.sprite = {.texture = ShapeTexture(shape)};
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// Replaces whatever outline and shadow the text had. The shadow falls 5 units below the letters.
void Readable(engine::Text& text) {
  text.outline = {.enabled = true, .color = {0.0f, 0.0f, 0.0f, 0.55f}, .distance = 3.0f};
  text.shadow = {.enabled = true, .color = {0.0f, 0.0f, 0.0f, 0.45f}, .distance = {0.0f, -5.0f}};
}

void FadeInOut(Vel_Package::VelBaseUI& screen, float seconds) {
  engine::SceneObject& object = screen.gameObject();
  auto& fade = object.AddComponent<Vel_Package::VelTweenAlpha>();
  fade.Reset();  // the screen's own rectangle, through a canvas group over its whole tree
  fade.from = 0.0f;
  fade.to = 1.0f;
  fade.duration = seconds;
  fade.easeForward = engine::tween::Ease::OutQuad;
  // Both groups hold the same fade, so showing and hiding cannot drift apart in length or range.
  // The list is assigned after Reset so that it stands.
  auto group = [&](Vel_Package::GroupTween kind) -> Vel_Package::VelTweenControl& {
    auto& control = object.AddComponent<Vel_Package::VelTweenControl>();
    control.groupTween = kind;
    control.Reset();
    control.listTween = std::vector<engine::Ref<Vel_Package::VelTween>>{&fade};
    return control;
  };
  screen.tweenShow = &group(Vel_Package::GroupTween::Show);
  screen.tweenHide = &group(Vel_Package::GroupTween::Hide);
  // Set together with the two groups above, so the screen has a tween to play for each flag that
  // is on.
  screen.usingTweenShow = true;
  screen.usingTweenHide = true;
}

}  // namespace Ryzo::Scripts::Scenes::UIKit
