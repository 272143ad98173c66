#pragma once
// Graphic: the base of everything a canvas draws (UIImage, Text). It fills its RectTransform's rectangle
// with geometry in local layout units; the canvas places, tints, fades and clips it and hands it to the
// renderer in hierarchy order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class Renderer;
class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // false: the pointer passes through to what lies below
  // Multipliers owned by widgets, kept apart from color so a colour tween and a pressed tint never
  // overwrite each other: the selectable's state colour and the toggle's fade.
  Color tint = Color::White();
  float fadeAlpha = 1.0f;

  // Null until the object has a RectTransform (Awake gives it one).
  RectTransform* rectTransform() const;
  // The nearest canvas above (or on) this object; null when it is not under one.
  Canvas* canvas() const;

  // The geometry in local layout units (origin at the pivot).
  virtual void PopulateGeometry(std::vector<UIPolygon>& out) = 0;
  virtual TextureId MainTexture(Renderer& renderer);
  // color x tint, with alpha also multiplied by fadeAlpha and the alpha of the groups above.
  Color DrawColor(float groupAlpha) const;
  // True when a screen point falls inside the rectangle (a raycast target or not).
  bool ContainsScreenPoint(glm::vec2 point) const;

 protected:
  void Awake() override;
};

// Gives the component's object a RectTransform when it has a plain one; returns it.
RectTransform& RequireRectTransform(Component& component);

}  // namespace engine
