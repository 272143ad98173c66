/*
 * Turns a string into glyph polygons placed in the label's rectangle. Place derives the layout
 * settings and an anchor point from the rectangle and alignment, and CurrentLayout lays the text
 * out for those settings and caches the result. Height, bounds and drawing share that cached
 * layout, so they agree with each other. The one-line width is measured apart from it.
 */
#include "engine/ui/Text.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Compares the fields that Place fills in; a setting added there must be added here too, or a
// change to it would leave a stale layout.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.size == b.size && a.align == b.align && a.verticalAlign == b.verticalAlign &&
         a.lineSpacing == b.lineSpacing && a.wrapWidth == b.wrapWidth;
}

}  // namespace

Font* Text::DefaultFont(FontStyle style) {
  struct Faces {
    std::unique_ptr<Font> faces[2];
    bool tried[2] = {false, false};
  };
  static Faces cache;
  const int i = style == FontStyle::Bold ? 1 : 0;
  if (!cache.tried[i]) {
    // Set before loading, so a missing file is tried and warned about once, not on each call.
    cache.tried[i] = true;
    cache.faces[i] = Font::Load(Font::DefaultPath(style == FontStyle::Bold));
    if (!cache.faces[i] && i == 1) Debug::LogWarning("Bold UI font missing; labels use the regular face.");
  }
  // Recurses one level at most, as the regular face has index 0. The static cache owns the faces,
  // so callers must not delete the pointer.
  if (!cache.faces[i] && i == 1) return DefaultFont(FontStyle::Normal);
  return cache.faces[i].get();
}

void Text::SetText(std::string value) { text_ = std::move(value); }

Font* Text::ResolvedFont() const { return font ? font : DefaultFont(fontStyle); }

Text::Placement Text::Place() const {
  const RectTransform* rect = rectTransform();
  const Rect area = rect ? rect->rect() : Rect{};
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, giving column 2
  // and row 1. Reordering the enum would misplace labels.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  Placement placement;
  placement.settings.size = fontSize;
  placement.settings.lineSpacing = lineSpacing;
  // A width of 0 stands for no wrapping, the same value preferredWidth sets.
  placement.settings.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(area.width, 0.0f) : 0.0f;
  placement.settings.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  placement.settings.verticalAlign = row == 0   ? TextVerticalAlign::Top
                                     : row == 1 ? TextVerticalAlign::Middle
                                                : TextVerticalAlign::Bottom;
  // Layout y points up, so the top row takes yMax and the bottom row yMin.
  placement.anchor = {column == 0   ? area.xMin()
                      : column == 1 ? area.center().x
                                    : area.xMax(),
                      row == 0   ? area.yMax()
                      : row == 1 ? area.center().y
                                 : area.yMin()};
  return placement;
}

const TextLayout& Text::CurrentLayout() {
  Font* face = ResolvedFont();
  const TextSettings settings = Place().settings;
  // Overflowing labels keep wrapWidth at 0, so resizing their rectangle does not force a new
  // layout. A null face is cached as well, as an empty layout. The returned reference points at
  // the member, which the next rebuild overwrites.
  if (!layoutValid_ || layoutFont_ != face || layoutText_ != text_ || !SameSettings(layoutSettings_, settings)) {
    layout_ = face ? face->Layout(text_, settings) : TextLayout{};
    layoutValid_ = true;
    layoutFont_ = face;
    layoutText_ = text_;
    layoutSettings_ = settings;
  }
  return layout_;
}

float Text::preferredWidth() {
  Font* face = ResolvedFont();
  if (!face || text_.empty()) return 0.0f;
  TextSettings settings = Place().settings;
  // Changed on a local copy, which leaves the cached, possibly wrapped layout untouched.
  settings.wrapWidth = 0.0f;
  return face->Measure(text_, settings).x;
}

float Text::preferredHeight() { return text_.empty() ? 0.0f : CurrentLayout().size.y; }

Rect Text::renderedBounds() {
  const TextLayout& layout = CurrentLayout();
  const glm::vec2 min = Place().anchor + layout.origin;
  return {min.x, min.y, layout.size.x, layout.size.y};
}

TextureId Text::MainTexture(Renderer& renderer) {
  Font* face = ResolvedFont();
  return face ? renderer.FontTexture(*face) : kNoTexture;
}

void Text::AddGlyphs(const TextLayout& layout, glm::vec2 offset, std::optional<Color> color,
                     std::vector<UIPolygon>& out) const {
  for (const GlyphQuad& glyph : layout.glyphs) {
    UIPolygon polygon = RectPolygon(Rect::MinMax(offset + glyph.min, offset + glyph.max), glyph.uv);
    polygon.color = color;
    out.push_back(polygon);
  }
}

// Polygons are appended back to front: shadow, outline, then the glyphs themselves. A plain label
// emits one polygon per glyph, a shadow alone makes it 2, an outline alone 9, and both together
// 18, so the two effects multiply the geometry.
void Text::PopulateGeometry(std::vector<UIPolygon>& out) {
  if (text_.empty() || !rectTransform()) return;
  const TextLayout& layout = CurrentLayout();
  const glm::vec2 anchor = Place().anchor;
  const float alpha = DrawColor(1.0f).a;
  // Eight copies make a round ring; the four diagonals alone leave notches beside the straight edges.
  static constexpr glm::vec2 kRing[] = {{1, 0},  {0.7071f, 0.7071f},   {0, 1},  {-0.7071f, 0.7071f},
                                        {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
  const bool outlined = outline.enabled && outline.distance > 0.0f && outline.color.a > 0.0f;
  if (shadow.enabled && shadow.color.a > 0.0f) {
    // Fades the shadow with the label: a shadow alpha of 0.5 on a label at 0.5 gives 0.25.
    const Color tone = shadow.color.WithAlpha(shadow.color.a * alpha);
    const glm::vec2 at = anchor + shadow.distance;
    // The shadow repeats the ring so that it has the outlined shape, not the thinner bare glyphs.
    if (outlined)
      for (glm::vec2 step : kRing) AddGlyphs(layout, at + step * outline.distance, tone, out);
    AddGlyphs(layout, at, tone, out);
  }
  if (outlined) {
    const Color tone = outline.color.WithAlpha(outline.color.a * alpha);
    for (glm::vec2 step : kRing) AddGlyphs(layout, anchor + step * outline.distance, tone, out);
  }
  // No colour is passed, which leaves the glyphs to the label's own.
  AddGlyphs(layout, anchor, std::nullopt, out);
}

}  // namespace engine
