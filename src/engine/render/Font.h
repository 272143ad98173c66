#pragma once
// A TrueType font (through stb_truetype) with its glyph atlas and text layout. Glyphs are baked on first
// use at one pixel size into a coverage atlas (drawn as white with that alpha) and scaled to the size asked for, so text draws
// with the ordinary sprite shader and batches with other quads.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AlphaImage.h"
#include "engine/render/RectPacker.h"
#include "engine/render/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextSettings {
  float size = 32.0f;  // em size, in the units of the transform the text is drawn with
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  float wrapWidth = 0.0f;    // lines break at spaces beyond this width; 0 never wraps
};

// One glyph placed by a layout, in the layout's frame (x right, y up, origin at the anchor point).
struct GlyphQuad {
  glm::vec2 min;
  glm::vec2 max;
  UvRect uv;
};

// A laid-out string. The block spans [origin, origin + size]: origin is its bottom-left corner, placed by
// the alignment around the anchor point (Left: the block starts at x 0; Top: its first line's top is at
// y 0; Center/Middle: centred on 0; Right/Bottom: ends at 0).
struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  glm::vec2 origin{0.0f};
  glm::vec2 size{0.0f};  // width of the widest line, line count x line height
  int lineCount = 0;
};

class Font {
 public:
  // Reads a .ttf file; nullptr (and a log line) when it is missing or not a font.
  static std::unique_ptr<Font> Load(const std::string& path, int bakePixels = 48);
  // The game's face, DejaVu Sans (or its bold cut) from the system fonts folder.
  static std::string DefaultPath(bool bold = false);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  TextLayout Layout(std::string_view utf8, const TextSettings& settings);
  glm::vec2 Measure(std::string_view utf8, const TextSettings& settings) { return Layout(utf8, settings).size; }
  // Distance between baselines of consecutive lines at size 1 and line spacing 1.
  float LineHeight() const;

  // The glyph atlas picture; AtlasVersion changes whenever glyphs were added to it. The Renderer keeps
  // the atlas texture on its device, so a font holds no device resources of its own.
  const AlphaImage& Atlas() const { return _atlas; }
  std::uint64_t AtlasVersion() const { return _atlasVersion; }
  // Unique for the process, never reused, so a cache keyed by it cannot mistake a new font for a dead one.
  std::uint64_t Id() const { return _id; }

 private:
  struct Glyph {
    float advance;        // at size 1
    glm::vec2 offsetMin;  // bitmap box relative to the pen, at size 1, y up
    glm::vec2 offsetMax;
    UvRect uv;
    bool visible;  // false for spaces and glyphs that did not fit
    int index;     // the font's glyph index, for kerning
  };
  struct Face;

  Font(std::unique_ptr<Face> face, int bakePixels);
  const Glyph& GlyphFor(char32_t codepoint);

  std::unique_ptr<Face> _face;
  int _bakePixels;
  float _bakeScale;  // font units -> baked pixels
  float _unitScale;  // font units -> size 1
  AlphaImage _atlas;
  RectPacker _packer;
  bool _atlasFull = false;
  std::unordered_map<char32_t, Glyph> _glyphs;
  std::uint64_t _atlasVersion = 1;
  std::uint64_t _id;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD, one per byte.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace engine
