/*
 * Checks how the UI camera component sets up the camera on its object and how a canvas finds that
 * camera. The component acts as soon as it is added, so each test prepares the camera beforehand.
 * The canvas holds a reference that turns empty when its camera is destroyed, and it looks for a
 * replacement during a frame step.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "gameplay/camera/MainCameraUI.h"
#include "gameplay/camera/MainCanvasUI.h"

namespace {

using engine::Camera;
using engine::Canvas;
using engine::SceneObject;
using Ryzo::Scripts::Gameplay::Camera::MainCameraUI;
using Ryzo::Scripts::Gameplay::Camera::MainCanvasUI;

constexpr double kFrame = 1.0 / 60;

TEST(UICamera, APerspectiveCameraBecomesTheOverlayOfTheScreenLayers) {
  engine::Application app;
  SceneObject& object = SceneObject::Create("UI Camera");
  Camera& camera = object.AddComponent<Camera>();
  object.AddComponent<MainCameraUI>();

  EXPECT_EQ(MainCameraUI::CameraUI().Get(), &camera);
  EXPECT_TRUE(camera.orthographic);
  EXPECT_EQ(camera.clearFlags, Camera::ClearFlags::Depth);
  EXPECT_EQ(camera.cullingMask, engine::LayerBit(MainCameraUI::kUILayer));
}

TEST(UICamera, AnAuthoredOrthographicCameraIsLeftAsItIs) {
  engine::Application app;
  SceneObject& object = SceneObject::Create("UI Camera");
  Camera& camera = object.AddComponent<Camera>();
  // Must be set before the component is added, because this flag decides whether the camera is
  // reconfigured.
  camera.orthographic = true;
  object.AddComponent<MainCameraUI>();

  EXPECT_EQ(camera.clearFlags, Camera::ClearFlags::SolidColor);
  // All bits set means every layer is still drawn, so the mask was not narrowed to the UI layer.
  EXPECT_EQ(camera.cullingMask, ~0);
}

TEST(UICamera, ACanvasThatLostItsCameraGetsTheNewOneInTheNextFrame) {
  engine::Application app;
  SceneObject& first = SceneObject::Create("UI Camera");
  first.AddComponent<MainCameraUI>();  // adds its own camera
  SceneObject& root = SceneObject::Create("Screens");
  Canvas& canvas = root.AddComponent<Canvas>();
  root.AddComponent<MainCanvasUI>();
  ASSERT_EQ(canvas.renderMode, Canvas::RenderMode::ScreenSpaceCamera);
  ASSERT_TRUE(canvas.worldCamera);
  EXPECT_EQ(canvas.worldCamera.Get(), first.GetComponent<Camera>());

  // Immediate destruction empties the canvas's reference without waiting for the end of a frame.
  engine::DestroyImmediate(first);
  SceneObject& second = SceneObject::Create("UI Camera");
  second.AddComponent<MainCameraUI>();
  // A new camera does not announce itself to the canvas; the reference stays empty until the next
  // step.
  EXPECT_FALSE(canvas.worldCamera);

  app.Step(kFrame);
  EXPECT_EQ(canvas.worldCamera.Get(), second.GetComponent<Camera>());
}

}  // namespace
