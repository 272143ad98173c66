#pragma once
// Collects a frame's quads from everything that draws (sprites, particles, textured quads, UI, text),
// sorts and batches them and hands one DrawList to the device.
//
// Frame: BeginFrame -> AddView for each camera -> DrawQuad / DrawText into those views -> EndFrame.
// Within a view, quads sort by sorting order, then (world views) farther first and by texture, or
// (screen views) in submission order. Batching then gathers quads of one texture and blend mode into
// one draw call, moving a quad earlier only past quads it does not overlap on screen, so the picture is
// the one the sorted order paints. Untextured quads use a white texture of the renderer's own.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Font.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderView.h"
#include "engine/render/Texture.h"

namespace engine {

// One textured rectangle.
struct Quad {
  glm::mat4 transform{1.0f};  // places the unit square (-0.5..0.5 on x and y, z 0) in the view's space
  UvRect uv{};
  Color color = Color::White();
  TextureId texture = kNoTexture;
  BlendMode blend = BlendMode::Alpha;
  int sortingOrder = 0;  // lower draws first within a view
};

struct FrameStats {
  int drawCalls = 0;
  int quads = 0;
  int views = 0;
};

using ViewId = std::uint16_t;

class Renderer {
 public:
  explicit Renderer(RenderDevice& device);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  RenderDevice& Device() { return _device; }

  TextureId CreateTexture(const Image& image, const TextureOptions& options = {});
  void DestroyTexture(TextureId texture);
  TextureId WhiteTexture() const { return _white; }
  // A soft round glow, made on first use: what particles without a texture of their own draw.
  TextureId ParticleTexture();

  // Starts a frame for a framebuffer of the given pixels; content is the rectangle (x, y from the bottom
  // left, width, height, pixels) the game's picture fills, the rest is border. Drops quads of a frame
  // that was never ended.
  void BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 content);
  void BeginFrame(glm::ivec2 framebufferSize) { BeginFrame(framebufferSize, {0, 0, framebufferSize}); }
  ViewId AddView(const RenderView& view);
  void DrawQuad(ViewId view, const Quad& quad);
  // A quadrilateral given by its corners (counter-clockwise from the bottom left, in view space) with a
  // texture coordinate each; for shapes a transformed square cannot make (radial fills, clipped UI).
  // A triangle repeats its last corner.
  void DrawCorners(ViewId view, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], Color color,
                   TextureId texture = kNoTexture, BlendMode blend = BlendMode::Alpha, int sortingOrder = 0);
  // Lays out and draws text in the plane of transform (x right, y up, origin at the anchor point).
  void DrawText(ViewId view, Font& font, std::string_view utf8, const glm::mat4& transform,
                const TextSettings& settings, Color color = Color::White(), int sortingOrder = 0);
  // Sorts, batches and draws the frame on the device.
  void EndFrame();

  const FrameStats& LastFrameStats() const { return _stats; }
  // The frame as last handed to the device (valid until the next EndFrame).
  const DrawList& LastDrawList() const { return _list; }
  void SetBorderColor(Color color) { _list.borderColor = color; }

  // The font's glyph atlas on the device, uploaded or refreshed when glyphs were added since.
  TextureId FontTexture(const Font& font);
  // Frees the atlas texture of a font that goes away before the renderer.
  void ReleaseFont(const Font& font);

  // The renderer components draw into while a frame is open; set by the application, may be null.
  static Renderer* Current();
  static void SetCurrent(Renderer* renderer);

 private:
  struct Queued {
    Vertex corners[4];
    TextureId texture;
    BlendMode blend;  // the blend state: Alpha or Opaque
    ViewId view;
    int sortingOrder;
    float depth;  // view depth of the centre
    std::uint32_t sequence;
  };
  struct OpenBatch {
    TextureId texture;
    BlendMode blend;
    glm::vec4 bounds;  // union of its quads' screen bounds
    std::uint32_t count;
    std::int32_t last;  // its latest quad (index within the view), -1 while empty
  };
  void Push(ViewId view, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], Color color, TextureId texture,
            BlendMode blend, int sortingOrder);
  void Push(ViewId view, const glm::vec3 (&corners)[4], const UvRect& uv, Color color, TextureId texture,
            BlendMode blend, int sortingOrder);

  struct FontAtlas {
    TextureId texture;
    std::uint64_t version;
  };

  RenderDevice& _device;
  std::unordered_map<std::uint64_t, FontAtlas> _fontAtlases;
  TextureId _white = kNoTexture;
  TextureId _particle = kNoTexture;
  bool _frameOpen = false;
  glm::ivec2 _framebufferSize{0};
  glm::ivec4 _content{0};
  std::vector<RenderView> _views;
  std::vector<Queued> _queued;
  std::vector<std::uint32_t> _order;
  std::vector<std::uint32_t> _batchOf;  // per sorted quad of the current view: its batch
  std::vector<OpenBatch> _open;
  std::vector<glm::vec4> _bounds;              // per quad of the current view: screen bounds
  std::vector<std::int32_t> _previousInBatch;  // per quad of the current view: the one before in its batch
  DrawList _list;
  FrameStats _stats;
};

}  // namespace engine
