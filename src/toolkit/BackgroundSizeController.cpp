/*
 * Enlarges the background pictures once at start when the screen is wider in proportion than the
 * authored one.
 */
#include "toolkit/BackgroundSizeController.h"

namespace Vel_Package {

void BackgroundSizeController::Start() {
  const glm::vec2 pixels = uiCameraPixelSize ? uiCameraPixelSize() : glm::vec2(baseWidth, baseHeight);
  widthScreen = pixels.x;
  heightScreen = pixels.y;
  if (heightScreen <= 0.0f) return;
  const float aspect = widthScreen / heightScreen;
  constexpr float kAuthoredAspect = baseWidth / baseHeight;  // 0.5625
  if (aspect <= kAuthoredAspect) return;
  // A 1200 x 1600 screen has aspect 0.75, so stretch is 0.75 / 0.5625 = 1.33; both axes grow by
  // it, keeping each picture's proportions.
  const float stretch = aspect / kAuthoredAspect;
  for (const auto& back : rectBacks) {
    if (back) back->sizeDelta *= stretch;
  }
}

}  // namespace Vel_Package
