/*
 * Checks text from the font file to the draw list: measuring and layout, the glyph atlas, its
 * upload through the renderer, and UTF-8 decoding. Layout turns a string into glyph quads with
 * atlas coordinates and bakes glyphs the atlas lacks, which raises AtlasVersion. NullDevice stands
 * in for a graphics device, so texture and draw call counts can be read back without a window.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Each test loads its own font, because Layout can grow the atlas and would otherwise affect the
// version checks of other tests.
struct FontTest : ::testing::Test {
  void SetUp() override {
    font = Font::Load(Font::DefaultPath());
    ASSERT_NE(font, nullptr) << "DejaVu Sans is needed (package fonts-dejavu-core)";
  }
  std::unique_ptr<Font> font;
};

TEST_F(FontTest, MeasuresWidthByGlyphsAndHeightByLines) {
  const TextSettings size32{.size = 32};
  const glm::vec2 narrow = font->Measure("iiii", size32);
  const glm::vec2 wide = font->Measure("WWWW", size32);
  EXPECT_GT(wide.x, narrow.x * 2) << "proportional font";
  EXPECT_FLOAT_EQ(narrow.y, wide.y);
  // LineHeight is given for size 1, so it is multiplied by the text size.
  EXPECT_NEAR(narrow.y, font->LineHeight() * 32, 1e-3f);

  // Size scales linearly; two lines are twice as tall and as wide as the wider line.
  EXPECT_NEAR(font->Measure("Perfect", {.size = 64}).x, font->Measure("Perfect", size32).x * 2, 1e-3f);
  const glm::vec2 twoLines = font->Measure("Perfect\nGreat Cool", size32);
  EXPECT_NEAR(twoLines.y, narrow.y * 2, 1e-3f);
  EXPECT_NEAR(twoLines.x, font->Measure("Great Cool", size32).x, 1e-3f);
  EXPECT_NEAR(font->Measure("", size32).x, 0.0f, 1e-6f);
  // Empty text has no lines and no height, whereas "a\n" below counts as two lines.
  EXPECT_NEAR(font->Measure("", size32).y, 0.0f, 1e-6f);
  EXPECT_NEAR(font->Measure("a\n", size32).y, narrow.y * 2, 1e-3f) << "a trailing newline opens an empty line";
}

TEST_F(FontTest, WrapsAtSpacesWithinTheWidth) {
  const char* text = "Connect to Internet, Please!";
  const TextSettings settings{.size = 40, .wrapWidth = 260};
  const TextLayout layout = font->Layout(text, settings);
  EXPECT_GT(layout.lineCount, 1);
  EXPECT_LE(layout.size.x, 260.0f);
  // The extra unit allows for ink that reaches slightly past a glyph's advance, which is what the
  // line width is made of.
  for (const GlyphQuad& glyph : layout.glyphs) EXPECT_LE(glyph.max.x, 260.0f + 1.0f);
  // A word longer than the line is not split, it overflows on its own line.
  const TextLayout longWord = font->Layout("Supercalifragilistic", {.size = 40, .wrapWidth = 50});
  EXPECT_EQ(longWord.lineCount, 1);
  EXPECT_GT(longWord.size.x, 50.0f);
}

// The origin is the block's lower left corner relative to the anchor, with y pointing up. A block
// of 100 by 30 aligned left and top has its origin at (0, -30) and hangs below the anchor; centred
// both ways it is at (-50, -15).
TEST_F(FontTest, AlignmentPlacesTheBlockAroundTheAnchor) {
  struct Case {
    TextAlign align;
    TextVerticalAlign vertical;
    glm::vec2 originFraction;  // expected origin as a fraction of -size
  } cases[] = {
      {TextAlign::Left, TextVerticalAlign::Top, {0.0f, 1.0f}},
      {TextAlign::Center, TextVerticalAlign::Middle, {0.5f, 0.5f}},
      {TextAlign::Right, TextVerticalAlign::Bottom, {1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const TextLayout layout = font->Layout("Score 1200", {.size = 30, .align = c.align, .verticalAlign = c.vertical});
    EXPECT_NEAR(layout.origin.x, -layout.size.x * c.originFraction.x, 1e-3f);
    EXPECT_NEAR(layout.origin.y, -layout.size.y * c.originFraction.y, 1e-3f);
    // The ink stays inside the block (apart from a sliver of side bearing).
    for (const GlyphQuad& glyph : layout.glyphs) {
      EXPECT_GE(glyph.min.x, layout.origin.x - 2.0f);
      EXPECT_LE(glyph.max.x, layout.origin.x + layout.size.x + 2.0f);
      EXPECT_GE(glyph.min.y, layout.origin.y - 1e-3f);
      EXPECT_LE(glyph.max.y, layout.origin.y + layout.size.y + 1e-3f);
    }
  }
  // Centred lines of different lengths each centre on the anchor.
  const TextLayout centred = font->Layout("I\nIIIIIIII", {.size = 30, .align = TextAlign::Center});
  const GlyphQuad& single = centred.glyphs.front();
  EXPECT_NEAR((single.min.x + single.max.x) * 0.5f, 0.0f, 2.0f);
}

TEST_F(FontTest, GlyphsAreBakedIntoTheAtlasAndUploadedOnce) {
  const TextLayout layout = font->Layout("H", {.size = 48});
  ASSERT_EQ(layout.glyphs.size(), 1u);
  const UvRect& uv = layout.glyphs[0].uv;
  // The middle of an H's left stem is ink.
  EXPECT_GT(font->Atlas().Sample(uv.min.x + (uv.max.x - uv.min.x) * 0.1f, (uv.min.y + uv.max.y) * 0.5f), 0.9f);
  EXPECT_TRUE(font->Layout(" ", {.size = 48}).glyphs.empty()) << "spaces advance without a quad";

  NullDevice device;
  Renderer renderer(device);
  renderer.BeginFrame({200, 200});
  const ViewId ui = renderer.AddView(RenderView::Screen(200, 200));
  renderer.DrawText(ui, *font, "Hi there", glm::translate(glm::mat4(1.0f), {10, 190, 0}), {.size = 20});
  renderer.DrawText(ui, *font, "Hi", glm::mat4(1.0f), {.size = 20});
  renderer.EndFrame();
  // "Hi there" gives seven quads, as its space has none, and "Hi" gives two more.
  EXPECT_EQ(renderer.LastFrameStats().quads, 9);
  EXPECT_EQ(renderer.LastFrameStats().drawCalls, 1) << "all glyphs share the font's atlas";
  EXPECT_EQ(device.TextureCount(), 2u) << "the white texture and one atlas";
  // One draw call means one batch, so batch 0 carries the atlas texture.
  const TextureId atlas = renderer.LastDrawList().batches[0].texture;
  ASSERT_NE(device.TextureCoverage(atlas), nullptr) << "the atlas is kept at one byte a texel";
  EXPECT_EQ(device.TextureCoverage(atlas)->Width(), font->Atlas().Width());
}

TEST_F(FontTest, AsciiTextNeverGrowsTheAtlasMidRunOtherLettersDo) {
  // Read straight after loading, before any layout, so that glyphs baked during Load are already
  // included.
  const std::uint64_t loaded = font->AtlasVersion();
  font->Layout("Perfect x1234567890 Great! Cool? {~}", {.size = 48});
  EXPECT_EQ(font->AtlasVersion(), loaded) << "a counter's new digit must not re-upload the atlas";
  font->Layout("Caf\xc3\xa9", {.size = 48});
  // The accented letter was not in the atlas after loading, so laying it out has to add it and
  // raise the version.
  EXPECT_GT(font->AtlasVersion(), loaded);
}

TEST_F(FontTest, TheAtlasHoldsTheAccentedLettersOfLatinTitlesBesideAscii) {
  // Every letter and sign of U+00C0..U+00FF (A grave .. y diaeresis) has ink: none may be left out.
  std::string latin;
  // Builds each letter's two UTF-8 bytes by hand: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
  // 0xA9. The range holds 64 code points.
  for (char32_t c = 0xC0; c <= 0xFF; ++c) {
    latin += static_cast<char>(0xC0 | (c >> 6));
    latin += static_cast<char>(0x80 | (c & 0x3F));
  }
  // A glyph without ink yields no quad, so a count of 64 means that none was dropped.
  EXPECT_EQ(font->Layout(latin, {.size = 48}).glyphs.size(), 64u);
  const auto bold = Font::Load(Font::DefaultPath(true));
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->Layout(latin, {.size = 48}).glyphs.size(), 64u) << "the bold cut's glyphs are wider";
}

TEST(FontLoadTest, MissingOrBrokenFilesAreRefused) {
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  // This source file exists but is no font, which tests the parsing failure apart from the missing
  // file above.
  EXPECT_EQ(Font::Load(PH_FIXTURES "/../engine/render/FontTest.cpp"), nullptr);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  // Each malformed byte becomes its own U+FFFD and decoding resumes at the next byte: the overlong
  // pair gives two marks, the surrogate's three bytes give three, and the "!" after 0xFF survives.
  struct Case {
    std::string_view input;
    std::u32string expected;
  } cases[] = {
      {"Cool", U"Cool"},
      {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
      {"\xE2\x82\xAC", U"\u20ac"},
      {"\xF0\x9F\x8E\xB5", U"\U0001F3B5"},
      {"a\xC3", U"a\uFFFD"},                    // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xFF!", U"\uFFFD!"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace engine
