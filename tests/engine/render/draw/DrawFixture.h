#pragma once
// A headless application with a null device, a renderer and one world camera at the origin looking
// along +z: enough to draw a small scene and read back what was submitted.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/SpriteRenderer.h"

namespace enginetest {

class DrawFixture : public ::testing::Test {
 protected:
  static constexpr float kAspect = 9.0f / 16.0f;

  engine::SceneObject& Object(const char* name, glm::vec3 position, engine::SceneObject* parent = nullptr) {
    auto& object = engine::SceneObject::Create(name, parent ? &parent->transform() : nullptr);
    object.transform().SetLocalPosition(position);
    return object;
  }
  engine::SpriteRenderer& Sprite(const char* name, glm::vec3 position, engine::SceneObject* parent = nullptr) {
    return Object(name, position, parent).AddComponent<engine::SpriteRenderer>();
  }
  // One frame: the scene submitted and drawn on the null device.
  engine::SceneDrawStats Draw() {
    renderer.BeginFrame({540, 960});
    const engine::SceneDrawStats stats = draw.Submit(renderer, kAspect, 1.0f);
    renderer.EndFrame();
    return stats;
  }
  const engine::DrawList& Frame() const { return renderer.LastDrawList(); }
  int QuadCount() const { return static_cast<int>(Frame().vertices.size() / 4); }
  // The vertex colour alphas of the drawn quads, in drawing order.
  std::vector<float> Alphas() const {
    std::vector<float> alphas;
    for (std::size_t i = 0; i < Frame().vertices.size(); i += 4)
      alphas.push_back(engine::UnpackColor(Frame().vertices[i].color).a);
    return alphas;
  }

  engine::Application app;
  engine::NullDevice device;
  engine::Renderer renderer{device};
  engine::SceneDraw draw;
  engine::Camera& camera = engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
};

}  // namespace enginetest
