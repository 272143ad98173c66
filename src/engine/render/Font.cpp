/*
 * Maps a TrueType file, bakes its glyphs into one coverage atlas and lays text out as quads that
 * refer to it. Load maps and checks the file; the constructor then bakes printable ASCII. Layout
 * decodes the text, breaks it into lines and takes each character through GlyphFor, which bakes on
 * a miss, so laying out text can change the atlas and its version. Metrics are kept at size 1 and
 * multiplied by the wanted size, so one bake serves different sizes. The cache has no lock: use a
 * font from one thread at a time.
 */
#include "engine/render/Font.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Texels of the glyph atlas. Printable ASCII at the default bake size takes about 210 rows of the 1,024
// across; the rest holds some 180 more glyphs (accented letters, symbols of song titles).
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 512;
constexpr int kAtlasPadding = 2;
constexpr char32_t kReplacement = 0xFFFD;

// Counts from 1, so 0 can stand for no font. The counter is a plain integer, so fonts must not be
// created on two threads at once.
std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

}  // namespace

// Owns the mapping. stb_truetype's info points into these bytes instead of copying them, so the
// two must live equally long; a copied Face would unmap the file twice.
struct Font::Face {
  // The font file, mapped rather than read: only the tables and glyphs in use come into memory.
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  stbtt_fontinfo info{};
  int ascent = 0;
  // In font units and normally negative, as it lies below the baseline; LineHeight therefore
  // subtracts it.
  int descent = 0;
  int lineGap = 0;

  Face() = default;
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  ~Face() {
    if (bytes) munmap(const_cast<unsigned char*>(bytes), size);
  }
};

// Each pass consumes one whole sequence or, when that is malformed, a single byte, so the loop
// ends on any input and picks up again at the next lead byte. A cut-off E2 82 gives two marks, as
// 82 cannot start a sequence either.
std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length: 0 is one byte, 110 two, 1110 three, 11110 four.
    // Length 0 marks a byte that cannot lead.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are as malformed as a broken sequence.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is indexed by length: C0 80 decodes to 0, below the 0x80 where two-byte forms
    // begin, and is refused.
    if (valid && (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

std::unique_ptr<Font> Font::Load(const std::string& path, int bakePixels) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Debug::LogError("Font file not found: " + path);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  struct stat file {};
  // A shorter file stays unmapped and is reported below as no font; this also spares mmap a length
  // of 0, which it refuses.
  if (fstat(fd, &file) == 0 && file.st_size >= 12) {
    void* mapped = mmap(nullptr, static_cast<std::size_t>(file.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      face->bytes = static_cast<const unsigned char*>(mapped);
      face->size = static_cast<std::size_t>(file.st_size);
    }
  }
  // A mapping outlives its descriptor, so from here on Face's destructor is the only clean-up
  // needed.
  close(fd);
  if (!face->bytes) {
    Debug::LogError("Not a TrueType font: " + path);
    return nullptr;
  }
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes, 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes, offset)) {
    Debug::LogError("Not a TrueType font: " + path);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
  return std::unique_ptr<Font>(new Font(std::move(face), bakePixels));
}

std::string Font::DefaultPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Members initialise in the order they are declared, so _face must stay declared before the scales
// that read it. With 2048 units to the em, baking at 48 pixels gives a _bakeScale of 48 / 2048 =
// 0.0234.
Font::Font(std::unique_ptr<Face> face, int bakePixels)
    : _face(std::move(face)),
      _bakePixels(bakePixels),
      _bakeScale(stbtt_ScaleForMappingEmToPixels(&_face->info, static_cast<float>(bakePixels))),
      _unitScale(stbtt_ScaleForMappingEmToPixels(&_face->info, 1.0f)),
      _atlas(kAtlasWidth, kAtlasHeight),
      _packer(kAtlasWidth, kAtlasHeight, kAtlasPadding),
      _id(NextId()) {
  // Printable ASCII is baked now: a glyph first met mid-run (a new digit of a counter) would re-upload
  // the atlas and its mipmaps, a stall of tens of milliseconds on a software renderer.
  for (char32_t c = U' '; c <= U'~'; ++c) GlyphFor(c);
}

Font::~Font() = default;

float Font::LineHeight() const {
  return static_cast<float>(_face->ascent - _face->descent + _face->lineGap) * _unitScale;
}

// Results are remembered even for glyphs that are blank or did not fit, so a failure is not tried
// again. The returned reference survives later insertions, because unordered_map does not move its
// elements.
const Font::Glyph& Font::GlyphFor(char32_t codepoint) {
  if (auto found = _glyphs.find(codepoint); found != _glyphs.end()) return found->second;
  int index = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint));
  // The replacement mark itself is exempt: in a font that lacks it, the call below would recurse
  // without end.
  if (index == 0 && codepoint != kReplacement && codepoint != ' ') {
    // Missing glyphs show as the replacement mark rather than vanishing.
    const Glyph& replacement = GlyphFor(kReplacement);
    return _glyphs.emplace(codepoint, replacement).first->second;
  }
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&_face->info, index, &advance, &bearing);
  Glyph glyph{.advance = static_cast<float>(advance) * _unitScale,
              .offsetMin{},
              .offsetMax{},
              .uv{},
              .visible = false,
              .index = index};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&_face->info, index, _bakeScale, _bakeScale, &x0, &y0, &x1, &y1);
  const int width = x1 - x0;
  const int height = y1 - y0;
  if (width > 0 && height > 0) {
    auto corner = _packer.Insert(width, height);
    if (!corner) {
      // Logged once a font. The glyph stays invisible but keeps its advance, so the text after it
      // does not shift.
      if (!_atlasFull) Debug::LogWarning("Glyph atlas full; further glyphs are not drawn.");
      _atlasFull = true;
    } else {
      // Rendered straight into its place: the atlas's rows are its stride.
      stbtt_MakeGlyphBitmap(&_face->info, &_atlas.At(corner->x, corner->y), width, height, kAtlasWidth, _bakeScale,
                            _bakeScale, index);
      const float toUnit = 1.0f / static_cast<float>(_bakePixels);
      // The bitmap box has y down from the baseline; layouts have y up.
      glyph.offsetMin = {static_cast<float>(x0) * toUnit, static_cast<float>(-y1) * toUnit};
      // y0 is negative above the baseline: -36 in a 48 pixel bake becomes 0.75 up.
      glyph.offsetMax = {static_cast<float>(x1) * toUnit, static_cast<float>(-y0) * toUnit};
      glyph.uv = RectPacker::ToUv(*corner, {width, height}, {kAtlasWidth, kAtlasHeight});
      glyph.visible = true;
      ++_atlasVersion;
    }
  }
  return _glyphs.emplace(codepoint, glyph).first->second;
}

// Breaks the text into lines, measures them, then places the visible glyphs around the anchor. The
// pen steps of the last loop repeat those of widthOf; change both together, or aligned lines will
// no longer match their measured widths.
TextLayout Font::Layout(std::string_view utf8, const TextSettings& settings) {
  const std::u32string text = DecodeUtf8(utf8);
  const float size = settings.size;

  auto widthOf = [&](std::u32string_view line) {
    float pen = 0.0f;
    int previous = -1;
    for (char32_t c : line) {
      const Glyph& glyph = GlyphFor(c);
      if (previous >= 0)
        pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, previous, glyph.index)) * _unitScale;
      pen += glyph.advance;
      previous = glyph.index;
    }
    return pen * size;
  };

  // Paragraphs at newlines, then greedy wrapping at spaces; a word wider than the line keeps a line of its own.
  std::vector<std::u32string> lines;
  std::size_t start = 0;
  // With <= a trailing newline yields a last empty line: "a\n" makes two. Empty text would make
  // one, which is dropped after the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string_view paragraph(text.data() + start, end - start);
    if (settings.wrapWidth <= 0.0f) {
      lines.emplace_back(paragraph);
    } else {
      std::u32string line;
      std::size_t wordStart = 0;
      // Doubled spaces come out as empty words: they survive inside a line but vanish at the start
      // of one.
      while (wordStart <= paragraph.size()) {
        std::size_t wordEnd = paragraph.find(U' ', wordStart);
        if (wordEnd == std::u32string_view::npos) wordEnd = paragraph.size();
        std::u32string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
        std::u32string candidate = line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
        // The whole candidate is measured, so the joining space and kerning count. An empty line
        // takes any word, which guarantees progress.
        if (line.empty() || widthOf(candidate) <= settings.wrapWidth) {
          line = std::move(candidate);
        } else {
          lines.push_back(std::move(line));
          line = std::u32string(word);
        }
        wordStart = wordEnd + 1;
      }
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  if (text.empty()) lines.clear();

  TextLayout layout;
  layout.lineCount = static_cast<int>(lines.size());
  const float lineHeight = LineHeight() * size * settings.lineSpacing;
  const float ascent = static_cast<float>(_face->ascent) * _unitScale * size;
  std::vector<float> widths;
  for (const auto& line : lines) widths.push_back(widthOf(line));
  layout.size = {widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end()),
                 lineHeight * static_cast<float>(lines.size())};

  const float alignFraction = settings.align == TextAlign::Left     ? 0.0f
                              : settings.align == TextAlign::Center ? 0.5f
                                                                    : 1.0f;
  const float top = settings.verticalAlign == TextVerticalAlign::Top      ? 0.0f
                    : settings.verticalAlign == TextVerticalAlign::Middle ? layout.size.y * 0.5f
                                                                          : layout.size.y;
  layout.origin = {-layout.size.x * alignFraction, top - layout.size.y};

  for (std::size_t row = 0; row < lines.size(); ++row) {
    float pen = -widths[row] * alignFraction;
    // Two lines of height 40 with ascent 30, centred vertically: top is 40, so the baselines lie
    // at 10 and -30.
    const float baseline = top - ascent - lineHeight * static_cast<float>(row);
    int previous = -1;
    for (char32_t c : lines[row]) {
      const Glyph& glyph = GlyphFor(c);
      if (previous >= 0)
        pen += static_cast<float>(stbtt_GetGlyphKernAdvance(&_face->info, previous, glyph.index)) * _unitScale * size;
      if (glyph.visible)
        layout.glyphs.push_back({.min = {pen + glyph.offsetMin.x * size, baseline + glyph.offsetMin.y * size},
                                 .max = {pen + glyph.offsetMax.x * size, baseline + glyph.offsetMax.y * size},
                                 .uv = glyph.uv});
      pen += glyph.advance * size;
      previous = glyph.index;
    }
  }
  return layout;
}

}  // namespace engine
