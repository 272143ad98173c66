#pragma once
// Stretches the background pictures, authored for a 9:16 screen, so they still cover a wider one.
// Reads the screen once, before its first frame; later size changes are not followed.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vel_Package {

// Stand-in for a UI rectangle transform until the UI layer has one: the drawn size of a picture.
class RectSize : public engine::Component {
 public:
  glm::vec2 sizeDelta{0.0f};  // layout units
};

class BackgroundSizeController : public engine::Component {
 public:
  std::vector<engine::Ref<RectSize>> rectBacks;
  static constexpr float baseWidth = 1080.0f;  // the authored aspect, pixels
  static constexpr float baseHeight = 1920.0f;
  float widthScreen = 0.0f;   // pixels
  float heightScreen = 0.0f;  // pixels

  // The UI camera's pixel size; the game points it at the UI camera. Unset: the authored size.
  static inline std::function<glm::vec2()> uiCameraPixelSize;

 protected:
  void Start() override;
};

}  // namespace Vel_Package
