#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/render/ProceduralTexture.h"

namespace engine {
namespace {

Renderer*& CurrentRenderer() {
  static Renderer* current = nullptr;
  return current;
}

// How many batches back a quad may move to join one of its kind; bounds the cost per quad.
constexpr int kBatchLookback = 32;
// How many single quads a quad is compared with on its way back; past that it stays where it is.
constexpr int kOverlapTests = 256;

// Normalised device bounds (min x, min y, max x, max y) of a quad; everything when a corner lies
// behind the camera, where the projection folds over.
glm::vec4 ScreenBounds(const Vertex (&corners)[4], const glm::mat4& viewProjection) {
  glm::vec4 bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vertex& corner : corners) {
    const glm::vec4 clip = viewProjection * glm::vec4(corner.position, 1.0f);
    if (!(clip.w > 1e-6f)) return {-1e30f, -1e30f, 1e30f, 1e30f};
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    bounds = {std::min(bounds.x, x), std::min(bounds.y, y), std::max(bounds.z, x), std::max(bounds.w, y)};
  }
  return bounds;
}

// Edges that only touch do not overlap: no pixel is covered by both.
bool Overlaps(const glm::vec4& a, const glm::vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

}  // namespace

Renderer* Renderer::Current() { return CurrentRenderer(); }
void Renderer::SetCurrent(Renderer* renderer) { CurrentRenderer() = renderer; }

Renderer::Renderer(RenderDevice& device) : _device(device) {
  _white = _device.CreateTexture(Image(2, 2, Color::White()), {.filter = TextureFilter::Nearest});
}

Renderer::~Renderer() {
  if (Current() == this) SetCurrent(nullptr);
  for (auto& [id, atlas] : _fontAtlases) _device.DestroyTexture(atlas.texture);
  if (_particle != kNoTexture) _device.DestroyTexture(_particle);
  _device.DestroyTexture(_white);
}

TextureId Renderer::ParticleTexture() {
  if (_particle == kNoTexture) _particle = _device.CreateTexture(ProceduralTexture::Glow(64, 1.6f), {});
  return _particle;
}

TextureId Renderer::CreateTexture(const Image& image, const TextureOptions& options) {
  PH_ASSERT(!image.Empty(), "a texture needs at least one pixel");
  return _device.CreateTexture(image, options);
}

void Renderer::DestroyTexture(TextureId texture) {
  if (texture != kNoTexture && texture != _white) _device.DestroyTexture(texture);
}

TextureId Renderer::FontTexture(const Font& font) {
  auto [entry, added] = _fontAtlases.try_emplace(font.Id(), FontAtlas{kNoTexture, 0});
  if (added) {
    entry->second = {_device.CreateTexture(font.Atlas(), {.filter = TextureFilter::Linear, .mipmaps = true}),
                     font.AtlasVersion()};
  } else if (entry->second.version != font.AtlasVersion()) {
    _device.UpdateTexture(entry->second.texture, font.Atlas());
    entry->second.version = font.AtlasVersion();
  }
  return entry->second.texture;
}

void Renderer::ReleaseFont(const Font& font) {
  if (auto found = _fontAtlases.find(font.Id()); found != _fontAtlases.end()) {
    _device.DestroyTexture(found->second.texture);
    _fontAtlases.erase(found);
  }
}

void Renderer::BeginFrame(glm::ivec2 framebufferSize, glm::ivec4 content) {
  _frameOpen = true;
  _framebufferSize = framebufferSize;
  _content = content;
  _views.clear();
  _queued.clear();
}

ViewId Renderer::AddView(const RenderView& view) {
  PH_ASSERT(_frameOpen, "views are added between BeginFrame and EndFrame");
  PH_ASSERT(_views.size() < 0xffff, "too many views in one frame");
  _views.push_back(view);
  return static_cast<ViewId>(_views.size() - 1);
}

void Renderer::Push(ViewId view, const glm::vec3 (&corners)[4], const UvRect& uv, Color color, TextureId texture,
                    BlendMode blend, int sortingOrder) {
  const glm::vec2 uvs[4] = {uv.min, {uv.max.x, uv.min.y}, uv.max, {uv.min.x, uv.max.y}};
  Push(view, corners, uvs, color, texture, blend, sortingOrder);
}

void Renderer::Push(ViewId view, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], Color color,
                    TextureId texture, BlendMode blend, int sortingOrder) {
  if (!_frameOpen) {
    Debug::LogWarning("Quad drawn outside a frame is dropped.");
    return;
  }
  PH_ASSERT(view < _views.size(), "drawing into a view that was not added this frame");
  const std::uint32_t packed = PackColor(color);
  const float additive = blend == BlendMode::Additive ? 1.0f : 0.0f;
  float depth = _views[view].ViewDepth((corners[0] + corners[2]) * 0.5f);
  // A NaN would break the sort's ordering; such a quad is garbage anyway.
  if (std::isnan(depth)) depth = 0.0f;
  // Texture coordinates flip to GL's t, which starts at the picture's top row.
  Queued queued{.corners = {{corners[0], {uvs[0].x, 1.0f - uvs[0].y}, packed, additive},
                            {corners[1], {uvs[1].x, 1.0f - uvs[1].y}, packed, additive},
                            {corners[2], {uvs[2].x, 1.0f - uvs[2].y}, packed, additive},
                            {corners[3], {uvs[3].x, 1.0f - uvs[3].y}, packed, additive}},
                .texture = texture == kNoTexture ? _white : texture,
                .blend = blend == BlendMode::Opaque ? BlendMode::Opaque : BlendMode::Alpha,
                .view = view,
                .sortingOrder = sortingOrder,
                .depth = depth,
                .sequence = static_cast<std::uint32_t>(_queued.size())};
  _queued.push_back(queued);
}

void Renderer::DrawQuad(ViewId view, const Quad& quad) {
  const glm::mat4& m = quad.transform;
  const glm::vec3 corners[4] = {
      glm::vec3(m * glm::vec4(-0.5f, -0.5f, 0.0f, 1.0f)), glm::vec3(m * glm::vec4(0.5f, -0.5f, 0.0f, 1.0f)),
      glm::vec3(m * glm::vec4(0.5f, 0.5f, 0.0f, 1.0f)), glm::vec3(m * glm::vec4(-0.5f, 0.5f, 0.0f, 1.0f))};
  Push(view, corners, quad.uv, quad.color, quad.texture, quad.blend, quad.sortingOrder);
}

void Renderer::DrawCorners(ViewId view, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], Color color,
                           TextureId texture, BlendMode blend, int sortingOrder) {
  Push(view, corners, uvs, color, texture, blend, sortingOrder);
}

void Renderer::DrawText(ViewId view, Font& font, std::string_view utf8, const glm::mat4& transform,
                        const TextSettings& settings, Color color, int sortingOrder) {
  const TextLayout layout = font.Layout(utf8, settings);
  const TextureId atlas = FontTexture(font);
  for (const GlyphQuad& glyph : layout.glyphs) {
    const glm::vec3 corners[4] = {glm::vec3(transform * glm::vec4(glyph.min.x, glyph.min.y, 0.0f, 1.0f)),
                                  glm::vec3(transform * glm::vec4(glyph.max.x, glyph.min.y, 0.0f, 1.0f)),
                                  glm::vec3(transform * glm::vec4(glyph.max.x, glyph.max.y, 0.0f, 1.0f)),
                                  glm::vec3(transform * glm::vec4(glyph.min.x, glyph.max.y, 0.0f, 1.0f))};
    Push(view, corners, glyph.uv, color, atlas, BlendMode::Alpha, sortingOrder);
  }
}

void Renderer::EndFrame() {
  PH_ASSERT(_frameOpen, "EndFrame without BeginFrame");
  _frameOpen = false;

  // Views draw by depth, ties in the order added.
  std::vector<ViewId> viewOrder(_views.size());
  std::iota(viewOrder.begin(), viewOrder.end(), ViewId{0});
  std::stable_sort(viewOrder.begin(), viewOrder.end(),
                   [&](ViewId a, ViewId b) { return _views[a].depth < _views[b].depth; });
  std::vector<std::uint32_t> viewRank(_views.size());
  for (std::uint32_t rank = 0; rank < viewOrder.size(); ++rank) viewRank[viewOrder[rank]] = rank;

  _order.resize(_queued.size());
  std::iota(_order.begin(), _order.end(), 0u);
  std::sort(_order.begin(), _order.end(), [&](std::uint32_t ia, std::uint32_t ib) {
    const Queued& a = _queued[ia];
    const Queued& b = _queued[ib];
    if (a.view != b.view) return viewRank[a.view] < viewRank[b.view];
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (_views[a.view].sort == SortMode::BackToFront) {
      if (a.depth != b.depth) return a.depth > b.depth;
      if (a.texture != b.texture) return a.texture < b.texture;
      if (a.blend != b.blend) return a.blend < b.blend;
    }
    return a.sequence < b.sequence;
  });

  _list.Clear();
  _list.framebufferSize = _framebufferSize;
  _list.vertices.resize(_queued.size() * 4);
  _batchOf.resize(_queued.size());
  std::size_t next = 0;
  std::uint32_t written = 0;
  for (ViewId viewIndex : viewOrder) {
    const RenderView& view = _views[viewIndex];
    const glm::mat4 viewProjection = view.ViewProjection();
    DrawPass pass{.viewProjection = viewProjection,
                  .viewport = {_content.x + static_cast<int>(view.viewport.x * static_cast<float>(_content.z)),
                               _content.y + static_cast<int>(view.viewport.y * static_cast<float>(_content.w)),
                               static_cast<int>(view.viewport.z * static_cast<float>(_content.z)),
                               static_cast<int>(view.viewport.w * static_cast<float>(_content.w))},
                  .clear = view.clearColor.has_value(),
                  .clearColor = view.clearColor.value_or(Color::Black()),
                  .firstBatch = static_cast<std::uint32_t>(_list.batches.size())};
    const std::size_t first = next;
    _open.clear();
    _bounds.resize(_order.size());
    _previousInBatch.resize(_order.size());
    for (; next < _order.size() && _queued[_order[next]].view == viewIndex; ++next) {
      const Queued& quad = _queued[_order[next]];
      const glm::vec4 bounds = ScreenBounds(quad.corners, viewProjection);
      // Join the latest batch of the same state unless something drawn after it overlaps this quad:
      // overlapping quads keep their order, the rest may be drawn earlier.
      int target = -1;
      int budget = kOverlapTests;
      const int oldest = std::max(0, static_cast<int>(_open.size()) - kBatchLookback);
      for (int b = static_cast<int>(_open.size()) - 1; b >= oldest; --b) {
        const OpenBatch& open = _open[b];
        if (open.texture == quad.texture && open.blend == quad.blend) {
          target = b;
          break;
        }
        if (!Overlaps(open.bounds, bounds)) continue;
        // The batch's outline overlaps: look at its quads one by one, within the budget.
        bool blocked = false;
        for (std::int32_t member = open.last; member >= 0 && !blocked; member = _previousInBatch[member])
          blocked = --budget < 0 || Overlaps(_bounds[member], bounds);
        if (blocked) break;
      }
      if (target < 0) {
        _open.push_back({.texture = quad.texture, .blend = quad.blend, .bounds = bounds, .count = 0, .last = -1});
        target = static_cast<int>(_open.size()) - 1;
      }
      OpenBatch& open = _open[target];
      open.bounds = {std::min(open.bounds.x, bounds.x), std::min(open.bounds.y, bounds.y),
                     std::max(open.bounds.z, bounds.z), std::max(open.bounds.w, bounds.w)};
      ++open.count;
      const auto local = static_cast<std::int32_t>(next - first);
      _bounds[local] = bounds;
      _previousInBatch[local] = open.last;
      open.last = local;
      _batchOf[next] = static_cast<std::uint32_t>(target);
    }
    // Lay the quads out batch after batch, each batch in drawing order.
    for (OpenBatch& open : _open) {
      _list.batches.push_back({.texture = open.texture, .blend = open.blend, .firstQuad = written, .quadCount = 0});
      written += open.count;
    }
    for (std::size_t i = first; i < next; ++i) {
      DrawBatch& batch = _list.batches[pass.firstBatch + _batchOf[i]];
      const Queued& quad = _queued[_order[i]];
      std::copy(std::begin(quad.corners), std::end(quad.corners),
                _list.vertices.begin() + static_cast<std::ptrdiff_t>((batch.firstQuad + batch.quadCount) * 4));
      ++batch.quadCount;
    }
    pass.batchCount = static_cast<std::uint32_t>(_list.batches.size()) - pass.firstBatch;
    _list.passes.push_back(pass);
  }

  _stats = {.drawCalls = static_cast<int>(_list.batches.size()),
            .quads = static_cast<int>(_queued.size()),
            .views = static_cast<int>(_views.size())};
  _device.Draw(_list);
}

}  // namespace engine
