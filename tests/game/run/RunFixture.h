#pragma once
// A small hand-made arena: a run controller on a root object with the run settings' defaults, and the
// headless application stepping it on the simulated clock.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Screen.h"
#include "gameplay/main/HopController.h"

namespace runtest {

constexpr double kFrame = 1.0 / 60;
// Finger positions in these tests are pixels of a screen this wide.
constexpr int kScreenWidth = 1000;

class RunFixture : public ::testing::Test {
 protected:
  RunFixture() { engine::Screen::SetSize(kScreenWidth, 1800); }
  ~RunFixture() override { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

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
