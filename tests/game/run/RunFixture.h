#pragma once
// A small hand-made arena: a run controller on a root object with the run settings' defaults, and the
// headless application stepping it on the simulated clock.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "gameplay/main/HopController.h"

namespace runtest {

constexpr double kFrame = 1.0 / 60;

class RunFixture : public ::testing::Test {
 protected:
  // The component under test, on a child of the arena root.
  template <class T, class... Args>
  T& AddChild(const char* name, Args&&... args) {
    engine::SceneObject& child = engine::SceneObject::Create(name, &root.transform());
    return child.AddComponent<T>(std::forward<Args>(args)...);
  }

  engine::Application app;
  engine::SceneObject& root = engine::SceneObject::Create("Arena");
  Ryzo::Scripts::Gameplay::Main::HopController& hop =
      root.AddComponent<Ryzo::Scripts::Gameplay::Main::HopController>();
};

}  // namespace runtest
