#pragma once
// Text: a label drawn with a TrueType font (DejaVu Sans unless told otherwise), placed in its rectangle
// by alignment. Its rendered bounds can be read before it is drawn (preferredWidth, preferredHeight),
// which scrolling labels inside masks measure themselves against. Layout is cached until text, font,
// size, alignment, wrapping or the rectangle's width change.
#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class FontStyle { Normal, Bold };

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

  std::string text_;
  // Cache key and value.
  TextLayout layout_;
  bool layoutValid_ = false;
  std::string layoutText_;
  const Font* layoutFont_ = nullptr;
  TextSettings layoutSettings_{};
};

}  // namespace engine
