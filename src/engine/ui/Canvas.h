#pragma once
// Canvas: the root of a screen-space UI. Its RectTransform covers the screen: layout units are the
// reference resolution's (1080 x 1920 by default) scaled to the screen, and the world under it is screen
// pixels from the bottom left, where touches land. Canvases draw after the world, ordered by render
// mode (camera canvases below overlays), then sortingOrder, then the order they were enabled; each
// draws its tree in hierarchy order.
//
// The application's draw step calls Canvas::DrawAll between the renderer's BeginFrame and EndFrame.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Renderer;
class RectTransform;

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;  // higher draws later (on top) and is hit first
  Ref<Camera> worldCamera;  // the camera a ScreenSpaceCamera canvas is drawn through
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // pixels the layout is authored for
  // 0 scales with the width, 1 with the height, between blends them (in log space, so a screen twice
  // as tall and half as wide keeps scale 1 at 0.5).
  float matchWidthOrHeight = 0.0f;
  float constantScaleFactor = 1.0f;  // pixels per layout unit in ConstantPixelSize mode

  // View depths of the two kinds of canvas in the frame; world cameras use lower depths.
  static constexpr float kCameraViewDepth = 10.0f;
  static constexpr float kOverlayViewDepth = 100.0f;

  // Pixels per layout unit for the current screen.
  float scaleFactor() const;
  // No canvas above it: it fits itself to the screen. Nested canvases are part of their root's tree.
  bool isRootCanvas() const;
  RectTransform& rectTransform() const;
  // Fits a root canvas's rectangle to the screen (done every frame; call it after changing the screen
  // or the scaling mid-frame to read layouts at once).
  void UpdateLayout();

  // Root canvases that are enabled, in drawing order.
  static std::vector<Canvas*> AllRootCanvases();
  static void UpdateAllLayouts();
  // Submits every root canvas into the renderer's open frame.
  static void DrawAll(Renderer& renderer);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace engine
