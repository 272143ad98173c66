/*
 * Keeps a list of enabled canvases, fits the root ones to the screen and draws their trees.
 * DrawAll takes the sorted roots, refreshes each layout and walks the tree below it; graphics to
 * be drawn become world-space polygons, are cut to the clip rectangle and go to the renderer as
 * quads. Overlay roots share one view and camera roots another.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/detail/CanvasWalk.h"

namespace engine {
namespace {

// Enabled canvases in the order they were enabled; OnDisable removes them before they can go away.
std::vector<Canvas*>& Registry() {
  // Built on the first call, so it exists by the time any canvas registers.
  static std::vector<Canvas*> canvases;
  return canvases;
}

void DrawPolygon(Renderer& renderer, ViewId view, const UIPolygon& polygon, float z, Color color, TextureId texture,
                 int sortingOrder) {
  // A fan of quads over the convex polygon; the last one repeats a corner when the count is odd.
  for (int i = 1; i + 1 < polygon.count; i += 2) {
    // Five corners give the quads 0,1,2,3 and 0,3,4,4.
    const UIVertex& a = polygon[0];
    const UIVertex& b = polygon[i];
    const UIVertex& c = polygon[i + 1];
    const UIVertex& d = polygon[std::min(i + 2, polygon.count - 1)];
    const glm::vec3 corners[4] = {{a.position, z}, {b.position, z}, {c.position, z}, {d.position, z}};
    const glm::vec2 uvs[4] = {a.uv, b.uv, c.uv, d.uv};
    renderer.DrawCorners(view, corners, uvs, color, texture, polygon.blend, sortingOrder);
  }
}

void DrawGraphic(Renderer& renderer, ViewId view, Graphic& graphic, const detail::CanvasWalkState& state,
                 int sortingOrder, std::vector<UIPolygon>& scratch) {
  const Color color = graphic.DrawColor(state.alpha);
  // Tested before any geometry is built. A graphic whose own colour is transparent is skipped even
  // if its polygons carry colours.
  if (color.a <= 0.0f) return;
  if (state.clipped && (state.clip.width <= 0.0f || state.clip.height <= 0.0f)) return;
  // The buffer is shared by the whole DrawAll call and still holds the previous graphic's
  // polygons.
  scratch.clear();
  graphic.PopulateGeometry(scratch);
  if (scratch.empty()) return;
  const TextureId texture = graphic.MainTexture(renderer);
  const glm::mat4& toWorld = state.toWorld;
  // Clipping works on flat points, so the whole graphic is drawn at the depth of its transform's
  // origin.
  const float z = toWorld[3].z;
  for (const UIPolygon& local : scratch) {
    UIPolygon world;
    world.blend = local.blend;
    for (int i = 0; i < local.count; ++i)
      world.Add({glm::vec2(toWorld * glm::vec4(local[i].position, 0.0f, 1.0f)), local[i].uv});
    if (state.clipped) {
      // A scrolling label inside a mask is mostly glyphs wholly out of view or wholly in it; only the
      // ones across an edge need cutting.
      const Rect bounds = PolygonBounds(world);
      if (!Overlaps(bounds, state.clip)) continue;
      if (!Encloses(state.clip, bounds)) world = ClipToRect(world, state.clip);
    }
    // A polygon's own colour replaces the graphic's, so the walk's alpha is applied to it here:
    // 0.8 under 0.5 draws at 0.4.
    const Color drawn = local.color ? local.color->WithAlpha(local.color->a * state.alpha) : color;
    if (!world.Empty()) DrawPolygon(renderer, view, world, z, drawn, texture, sortingOrder);
  }
}

}  // namespace

void Canvas::Awake() { RequireRectTransform(*this); }

void Canvas::OnEnable() {
  Registry().push_back(this);
  // Fits the rectangle at once, so layouts can be read before the first Update.
  UpdateLayout();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

void Canvas::Update() { UpdateLayout(); }

RectTransform& Canvas::rectTransform() const {
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  PH_ASSERT(rect, "a canvas gets a RectTransform when it wakes");
  return *rect;
}

bool Canvas::isRootCanvas() const {
  const SceneObject* up = gameObject().parent();
  // The search starts at the parent, or the canvas would find itself.
  return !up || !up->GetComponentInParent<Canvas>(true);
}

float Canvas::scaleFactor() const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
  const glm::vec2 screen = Screen::size();
  // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; a match of 0.5 then scales by
  // 2^0.5, about 1.41. The lower bound of 1 keeps a zero reference out of the division.
  const float logWidth = std::log2(screen.x / std::max(referenceResolution.x, 1.0f));
  const float logHeight = std::log2(screen.y / std::max(referenceResolution.y, 1.0f));
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::UpdateLayout() {
  // The cast is tried first because rectTransform() asserts when there is no RectTransform yet.
  if (!isRootCanvas() || !dynamic_cast<RectTransform*>(&transform())) return;
  RectTransform& rect = rectTransform();
  const glm::vec2 screen = Screen::size();
  // The size is divided by the scale, so a zero constant factor must not reach it.
  const float scale = std::max(scaleFactor(), 1e-6f);
  rect.SetPivot({0.5f, 0.5f});
  // Size and scale cancel out to cover the screen: 2160 pixels at scale 2 is 1080 units wide.
  rect.SetSizeDelta(screen / scale);
  rect.SetLocalScale({scale, scale, scale});
  // With the pivot in the middle, this position is the centre of the screen.
  rect.SetPosition({screen * 0.5f, 0.0f});
}

std::vector<Canvas*> Canvas::AllRootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : Registry())
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  // The sort must be stable: canvases with equal mode and order keep the registry's order.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOverlay = a->renderMode == RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->renderMode == RenderMode::ScreenSpaceOverlay;
    // When the modes differ, a goes first exactly if b is the overlay.
    if (aOverlay != bOverlay) return bOverlay;
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

void Canvas::UpdateAllLayouts() {
  for (Canvas* canvas : AllRootCanvases()) canvas->UpdateLayout();
}

void Canvas::DrawAll(Renderer& renderer) {
  const std::vector<Canvas*> roots = AllRootCanvases();
  if (roots.empty()) return;
  const glm::vec2 screen = Screen::size();
  std::optional<ViewId> overlayView, cameraView;
  std::vector<UIPolygon> scratch;
  for (Canvas* canvas : roots) {
    // The screen or the scaling fields may have changed since the last Update.
    canvas->UpdateLayout();
    std::optional<ViewId>& slot = canvas->renderMode == RenderMode::ScreenSpaceOverlay ? overlayView : cameraView;
    // The first root of each kind opens its view; later ones reuse it and are told apart by
    // sortingOrder.
    if (!slot) {
      RenderView view = RenderView::Screen(screen.x, screen.y);
      view.depth = canvas->renderMode == RenderMode::ScreenSpaceOverlay ? kOverlayViewDepth : kCameraViewDepth;
      slot = renderer.AddView(view);
    }
    const ViewId view = *slot;
    const int order = canvas->sortingOrder;
    detail::WalkCanvas(canvas->gameObject(), [&](Graphic& graphic, const detail::CanvasWalkState& state, bool drawn) {
      // The walk also reports graphics that are not to be drawn, so the flag has to be checked
      // here.
      if (drawn) DrawGraphic(renderer, view, graphic, state, order, scratch);
    });
  }
}

}  // namespace engine
