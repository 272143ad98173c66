/*
 * Holds the preview's capture-once flag and the colour calculation the fade objects share.
 */
#include "toolkit/fade/FadeObjectBase.h"

#include <algorithm>

namespace Vel_Package {

void FadeObjectBase::ResetOnEditor() { _isFirstGetRenderOnEditor = false; }

void FadeObjectBase::UpdateAlphaOnEditor(float value) {
  if (!_isFirstGetRenderOnEditor) {
    _isFirstGetRenderOnEditor = true;
    GetRenderObject();
  }
  UpdateAlpha(value);
}

// With a captured alpha of 0.5, value 0.5 gives 0.25 and value 2 is clamped to give 0.5.
engine::Color FadeObjectBase::FadedColor(float value) const {
  return _startColor.WithAlpha(_startAlphaSelf * std::clamp(value, 0.0f, 1.0f));
}

}  // namespace Vel_Package
