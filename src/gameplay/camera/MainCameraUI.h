#pragma once
// The process-wide UI camera: an orthographic camera that draws only the screens' layers over the run
// camera's picture. Every canvas binds to it through MainCanvasUI.
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Gameplay::Camera {

class MainCameraUI : public Vel_Package::VelMonoSingleton<MainCameraUI> {
 public:
  static constexpr int kUILayer = 5;
  int maskUI = engine::LayerBit(kUILayer);  // the layers that hold the screens

  // The UI camera of the last instance that registered; empty before any did.
  static engine::Ref<engine::Camera> CameraUI() { return _cameraUI; }
  static void SetCameraUI(engine::Ref<engine::Camera> camera) { _cameraUI = camera; }

 protected:
  void LoadInAwake() override;

 private:
  static inline engine::Ref<engine::Camera> _cameraUI;
};

}  // namespace Ryzo::Scripts::Gameplay::Camera
