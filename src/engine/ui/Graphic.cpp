/*
 * Gives canvas elements their shared defaults: Awake swaps in a RectTransform where the object has
 * a plain one, the canvas is looked up afresh on each call, there is no texture, and the hit test
 * fails without a rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& RequireRectTransform(Component& component) {
  if (auto* rect = dynamic_cast<RectTransform*>(&component.transform())) return *rect;
  return component.gameObject().ReplaceTransform<RectTransform>();
}

void Graphic::Awake() { RequireRectTransform(*this); }

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(true); }

TextureId Graphic::MainTexture(Renderer&) { return kNoTexture; }

Color Graphic::DrawColor(float groupAlpha) const {
  Color out = color * tint;
  // Fades multiply: colour alpha 0.8, tint alpha 1, fadeAlpha 0.5 and group alpha 0.5 give 0.2.
  out.a *= fadeAlpha * groupAlpha;
  return out;
}

bool Graphic::ContainsScreenPoint(glm::vec2 point) const {
  const RectTransform* rect = rectTransform();
  return rect && rect->ContainsWorldPoint(point);
}

}  // namespace engine
