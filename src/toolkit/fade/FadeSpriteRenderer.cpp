/*
 * Captures a sprite's colour and writes back its faded form.
 */
#include "toolkit/fade/FadeSpriteRenderer.h"

namespace Vel_Package {

// Calling this mid-fade would take the faded alpha as the new full value.
void FadeSpriteRenderer::GetRenderObject() {
  _mainRender = GetComponent<engine::SpriteRenderer>();
  if (!_mainRender) return;
  _startColor = _mainRender->color;
  _startAlphaSelf = _startColor.a;
}

void FadeSpriteRenderer::UpdateAlpha(float value) {
  if (engine::SpriteRenderer* sprite = _mainRender.Get()) sprite->color = FadedColor(value);
}

}  // namespace Vel_Package
