#pragma once
// Camera: a lens on its object's transform (looking along +z, up +y). Perspective for the run, or
// orthographic (the UI camera). Enabled cameras on active objects draw in ascending depth; SceneDraw turns
// each into a RenderView for the frame.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderView.h"

namespace engine {

// World renderers sit on the default layer; a camera whose cullingMask leaves it out draws none of them.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kUILayer = 5;
constexpr int LayerBit(int layer) { return 1 << layer; }

class Camera : public Component {
 public:
  enum class ClearFlags {
    Skybox,      // no sky box here: cleared with backgroundColor like SolidColor
    SolidColor,  // its viewport is cleared to backgroundColor first
    Depth,       // draws over what the cameras before it drew
    Nothing,
  };

  bool orthographic = false;
  float fieldOfView = 60.0f;      // degrees, vertical
  float orthographicSize = 5.0f;  // world units from the centre to the top edge
  float nearClipPlane = 0.3f;     // world units
  float farClipPlane = 1000.0f;   // world units
  float depth = 0.0f;             // lower draws first
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y, width, height as fractions of the content
  int cullingMask = ~0;                    // layers it draws (LayerBit)

  // The first enabled camera tagged "MainCamera", else the enabled camera of lowest depth; null when none.
  static Camera* main();
  // Enabled cameras on active objects, ascending depth (equal depths in the order they were enabled).
  static std::vector<Camera*> allCameras();

  bool DrawsLayer(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }
  // Width over height of what it shows, for a content area of contentAspect.
  float Aspect(float contentAspect) const;
  // The camera as a view of the frame, for a content area of contentAspect (width / height).
  RenderView View(float contentAspect) const;
  // A world point in viewport coordinates (0..1 from the bottom left; z: world units ahead).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world, float contentAspect) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
