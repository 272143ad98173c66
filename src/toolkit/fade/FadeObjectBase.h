#pragma once
// One element a FadeGroup fades: it captures its own colour once and later sets its alpha to a fraction
// of the captured alpha.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Vel_Package {

class FadeObjectBase : public engine::Component {
 public:
  float StartAlphaSelf() const { return _startAlphaSelf; }
  void SetStartAlphaSelf(float alpha) { _startAlphaSelf = alpha; }
  const engine::Color& StartColor() const { return _startColor; }
  void SetStartColor(const engine::Color& color) { _startColor = color; }

  // Authoring: the next preview captures the colour again.
  virtual void ResetOnEditor();
  // Authoring preview: captures on first use, then fades.
  virtual void UpdateAlphaOnEditor(float value);
  // Finds the element's renderer and captures its colour and alpha.
  virtual void GetRenderObject() = 0;
  // value 0..1 (clamped): the fraction of the captured alpha to show.
  virtual void UpdateAlpha(float value) = 0;

 protected:
  // The captured colour with alpha Lerp(0, StartAlphaSelf, value).
  engine::Color FadedColor(float value) const;

  float _startAlphaSelf = 1.0f;
  engine::Color _startColor = engine::Color::White();
  bool _isFirstGetRenderOnEditor = false;
};

}  // namespace Vel_Package
