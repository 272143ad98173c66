/*
 * Switches a canvas to camera rendering when it wakes and checks each frame for a lost camera, so
 * a canvas that wakes before the UI camera registers is bound later.
 */
#include "gameplay/camera/MainCanvasUI.h"

#include "gameplay/camera/MainCameraUI.h"

namespace Ryzo::Scripts::Gameplay::Camera {

void MainCanvasUI::Awake() {
  if (!thisCanvas) thisCanvas = GetComponent<engine::Canvas>();
  if (!thisCanvas) return;
  thisCanvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
  thisCanvas->worldCamera = MainCameraUI::CameraUI();
}

void MainCanvasUI::Update() {
  if (thisCanvas && !thisCanvas->worldCamera) thisCanvas->worldCamera = MainCameraUI::CameraUI();
}

}  // namespace Ryzo::Scripts::Gameplay::Camera
