#pragma once
// Text: a label drawn with a TrueType font (DejaVu Sans unless told otherwise), placed in its rectangle
// by alignment. Its rendered bounds can be read before it is drawn (preferredWidth, preferredHeight),
// which scrolling labels inside masks measure themselves against. Layout is cached until text, font,
// size, alignment, wrapping or the rectangle's width change.
//
// An outline and a drop shadow keep a label readable over busy pictures. Both are copies of the glyphs
// in a colour of their own, drawn under them; they change neither the layout nor the bounds, and a
// plain label pays nothing for them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class FontStyle { Normal, Bold };

// A ring of the glyphs' shape around them.
struct TextOutline {
  bool enabled = false;
  Color color = Color::Black();  // its alpha is multiplied by the label's
  float distance = 3.0f;         // width of the ring, layout units
};

// The glyphs (with their outline) once more, offset and under everything.
struct TextShadow {
  bool enabled = false;
  Color color{0.0f, 0.0f, 0.0f, 0.5f};  // its alpha is multiplied by the label's
  glm::vec2 distance{4.0f, -4.0f};      // offset, layout units, x right and y up
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }  // labels let presses through to the button under them

  const std::string& text() const { return text_; }
  void SetText(std::string value);

  Font* font = nullptr;  // null: the default face of fontStyle
  FontStyle fontStyle = FontStyle::Normal;
  float fontSize = 40.0f;  // em size, layout units
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1.0f;
  TextOutline outline;
  TextShadow shadow;

  // Width of the text on one line (no wrapping), layout units.
  float preferredWidth();
  // Height of the text as it is laid out in the current rectangle's width.
  float preferredHeight();
  // Where the laid-out glyph block lies in local layout units.
  Rect renderedBounds();

  // The face drawn with: font, or the shared DejaVu face; null when no font file could be read.
  Font* ResolvedFont() const;
  // The shared default faces, loaded once per process.
  static Font* DefaultFont(FontStyle style = FontStyle::Normal);

  void PopulateGeometry(std::vector<UIPolygon>& out) override;
  TextureId MainTexture(Renderer& renderer) override;

 private:
  struct Placement {
    glm::vec2 anchor;  // point in the rectangle the layout is placed around
    TextSettings settings;
  };
  Placement Place() const;
  const TextLayout& CurrentLayout();
  // Appends the glyphs moved by offset, in color (none: the label's own).
  void AddGlyphs(const TextLayout& layout, glm::vec2 offset, std::optional<Color> color,
                 std::vector<UIPolygon>& out) const;

  std::string text_;
  // Cache key and value.
  TextLayout layout_;
  bool layoutValid_ = false;
  std::string layoutText_;
  const Font* layoutFont_ = nullptr;
  TextSettings layoutSettings_{};
};

}  // namespace engine
