/*
 * Turns a sprite and a rectangle into textured polygons in the rectangle's own space.
 * PopulateGeometry first shrinks the rectangle to the sprite's aspect if asked, then emits one
 * quad, a grid of up to nine, or the filled part. Straight fills are a single half-plane cut of
 * the whole quad; radial ones are put together from up to four quarters.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Unit directions on the image's own square (each axis scaled to 0..1), so an eighth of a radial fill
// ends on a corner whatever the rectangle's aspect.
glm::vec2 OriginDirection(UIImage::Origin360 origin) {
  switch (origin) {
    case UIImage::Origin360::Bottom: return {0.0f, -1.0f};
    case UIImage::Origin360::Right: return {1.0f, 0.0f};
    case UIImage::Origin360::Top: return {0.0f, 1.0f};
    case UIImage::Origin360::Left: return {-1.0f, 0.0f};
  }
  return {0.0f, 1.0f};
}

// The direction swept degrees from start, turning clockwise or not.
glm::vec2 Swept(glm::vec2 start, float degrees, bool clockwise) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  // side is start turned by a quarter: up (0, 1) gives right (1, 0) clockwise and left (-1, 0)
  // otherwise. Cosine and sine then blend the two into the swept direction.
  const glm::vec2 side = clockwise ? glm::vec2(start.y, -start.x) : glm::vec2(-start.y, start.x);
  return start * std::cos(radians) + side * std::sin(radians);
}

}  // namespace

TextureId UIImage::MainTexture(Renderer&) { return sprite.texture; }

void UIImage::SetNativeSize() {
  // A sprite without a pixel size leaves the rectangle as it is instead of collapsing it.
  if (RectTransform* rect = rectTransform(); rect && sprite.size.x > 0.0f && sprite.size.y > 0.0f)
    rect->SetSize(sprite.size);
}

void UIImage::PopulateGeometry(std::vector<UIPolygon>& out) {
  const RectTransform* rectTransform = this->rectTransform();
  if (!rectTransform) return;
  Rect rect = rectTransform->rect();
  if (preserveAspect && sprite.size.x > 0.0f && sprite.size.y > 0.0f && rect.width > 0.0f && rect.height > 0.0f) {
    const float spriteAspect = sprite.size.x / sprite.size.y;
    // The tighter side decides: a square sprite in a 200 by 100 rectangle is limited by the height
    // and becomes 100 by 100.
    const glm::vec2 fitted = rect.width / rect.height > spriteAspect ? glm::vec2(rect.height * spriteAspect, rect.height)
                                                                     : glm::vec2(rect.width, rect.width / spriteAspect);
    const glm::vec2 pivot = rectTransform->pivot();
    // The pivot shares out the spare room: with 100 units left over, pivot x 0.5 shifts the
    // picture 50 to the right and pivot x 0 keeps it at the left edge.
    const glm::vec2 min = rect.min() + (rect.size() - fitted) * pivot;
    rect = {min.x, min.y, fitted.x, fitted.y};
  }
  if (type == Type::Simple) {
    out.push_back(RectPolygon(rect, sprite.uv));
    return;
  }
  if (type == Type::Sliced) {
    PopulateSliced(rect, out);
    return;
  }
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  // Without this return, a straight fill of zero would still push a polygon made only of the two
  // vertices on the cut line.
  if (amount <= 0.0f) return;
  const UIPolygon whole = RectPolygon(rect, sprite.uv);
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      // Any value other than Right fills from the left, so an origin meant for another method
      // still draws.
      const bool fromLeft = fillOrigin != static_cast<int>(OriginHorizontal::Right);
      out.push_back(fromLeft ? ClipHalfPlane(whole, {1.0f, 0.0f}, rect.xMin() + rect.width * amount)
                             : ClipHalfPlane(whole, {-1.0f, 0.0f}, -(rect.xMax() - rect.width * amount)));
      break;
    }
    case FillMethod::Vertical: {
      const bool fromBottom = fillOrigin != static_cast<int>(OriginVertical::Top);
      out.push_back(fromBottom ? ClipHalfPlane(whole, {0.0f, 1.0f}, rect.yMin() + rect.height * amount)
                               : ClipHalfPlane(whole, {0.0f, -1.0f}, -(rect.yMax() - rect.height * amount)));
      break;
    }
    case FillMethod::Radial360: PopulateRadial(rect, amount, out); break;
  }
}

void UIImage::PopulateSliced(const Rect& rect, std::vector<UIPolygon>& out) const {
  // Without a pixel size the borders cannot be turned into texture fractions, and without borders
  // there is nothing to keep unstretched, so one quad does.
  if (sprite.size.x <= 0.0f || sprite.size.y <= 0.0f || sprite.border == glm::vec4(0.0f)) {
    out.push_back(RectPolygon(rect, sprite.uv));
    return;
  }
  // Borders in layout units, shrunk together when the rectangle is smaller than both of them.
  glm::vec4 edge = sprite.border * pixelsPerUnitMultiplier;
  // Axis 0 pairs left with right (0 and 2), axis 1 bottom with top (1 and 3). Borders of 30 and 10
  // in 20 units of room become 15 and 5, which leaves no middle.
  for (int axis = 0; axis < 2; ++axis) {
    const float sum = edge[axis] + edge[axis + 2];
    const float room = rect.size()[axis];
    if (sum > room && sum > 0.0f) {
      edge[axis] *= room / sum;
      edge[axis + 2] *= room / sum;
    }
  }
  const glm::vec2 uvSpan = sprite.uv.max - sprite.uv.min;
  const float xs[4] = {rect.xMin(), rect.xMin() + edge.x, rect.xMax() - edge.z, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + edge.y, rect.yMax() - edge.w, rect.yMax()};
  // Texture cuts use the sprite's unscaled border: the multiplier and the shrinking above change
  // how large a corner is drawn, not which pixels it shows. A 16-pixel border on a 64-pixel sprite
  // cuts a quarter into the region.
  const float us[4] = {sprite.uv.min.x, sprite.uv.min.x + uvSpan.x * sprite.border.x / sprite.size.x,
                       sprite.uv.max.x - uvSpan.x * sprite.border.z / sprite.size.x, sprite.uv.max.x};
  const float vs[4] = {sprite.uv.min.y, sprite.uv.min.y + uvSpan.y * sprite.border.y / sprite.size.y,
                       sprite.uv.max.y - uvSpan.y * sprite.border.w / sprite.size.y, sprite.uv.max.y};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Drops the strips of a zero border and a middle that the borders have squeezed away.
      if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
      out.push_back(RectPolygon(Rect::MinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}),
                                {{us[column], vs[row]}, {us[column + 1], vs[row + 1]}}));
    }
  }
}

void UIImage::PopulateRadial(const Rect& rect, float amount, std::vector<UIPolygon>& out) const {
  // The texture mapping below divides by the rectangle's size.
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const glm::vec2 center = rect.center();
  const glm::vec2 half = rect.size() * 0.5f;
  const glm::vec2 start = OriginDirection(static_cast<Origin360>(std::clamp(fillOrigin, 0, 3)));
  // An amount of 0.3 sweeps 108 degrees: the first quarter is whole, the second is cut, and the
  // loop ends before the third.
  const float sweep = amount * 360.0f;
  // Four quarters from the origin round; each is convex, and the last one reached is cut along the
  // sweep's end ray. The cut is made on the unit square and mapped back to the rectangle.
  for (int quarter = 0; quarter < 4 && sweep > quarter * 90.0f; ++quarter) {
    const glm::vec2 a = Swept(start, quarter * 90.0f, fillClockwise);
    const glm::vec2 b = Swept(start, (quarter + 1) * 90.0f, fillClockwise);
    // a and b are perpendicular unit vectors, so up and right add up to the corner (1, 1). The
    // quarter is the box between that corner and the centre.
    const glm::vec2 corner = a + b;
    const glm::vec2 lo = glm::min(glm::vec2(0.0f), corner);
    const glm::vec2 hi = glm::max(glm::vec2(0.0f), corner);
    UIPolygon unit = RectPolygon(Rect::MinMax(lo, hi), {});
    // The normal is the end ray turned a further 90 degrees, so what lies behind the ray is kept.
    // From the top, clockwise, a sweep of 45 gives the normal (0.71, -0.71), which keeps y >= x.
    if (sweep < (quarter + 1) * 90.0f) unit = ClipHalfPlane(unit, Swept(start, sweep + 90.0f, fillClockwise), 0.0f);
    if (unit.Empty()) continue;
    UIPolygon placed;
    for (int i = 0; i < unit.count; ++i) {
      // The unit square runs from -1 to 1 on both axes, hence half the size as the scale.
      const glm::vec2 p = center + unit[i].position * half;
      const glm::vec2 t = (p - rect.min()) / rect.size();
      placed.Add({p, sprite.uv.min + (sprite.uv.max - sprite.uv.min) * t});
    }
    // Quarters swept clockwise come out clockwise; the renderer does not care, but keep one winding.
    if (PolygonArea(placed) < 0.0f) std::reverse(placed.vertices.begin(), placed.vertices.begin() + placed.count);
    out.push_back(placed);
  }
}

}  // namespace engine
