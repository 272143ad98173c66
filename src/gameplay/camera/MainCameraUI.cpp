#include "gameplay/camera/MainCameraUI.h"

#include "toolkit/VelExtensions.h"

namespace Ryzo::Scripts::Gameplay::Camera {

void MainCameraUI::LoadInAwake() {
  engine::Camera& camera = Vel_Package::VelExtensions::GetOrAddComponent<engine::Camera>(&gameObject());
  _cameraUI = camera;
  // An authored orthographic camera is kept as it is; anything else becomes the overlay camera.
  if (camera.orthographic) return;
  camera.clearFlags = engine::Camera::ClearFlags::Depth;
  camera.cullingMask = maskUI;
  camera.orthographic = true;
}

}  // namespace Ryzo::Scripts::Gameplay::Camera
