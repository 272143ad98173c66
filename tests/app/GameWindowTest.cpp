// The game's window on the offscreen driver: what it keeps of the frames it runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GameWindow.h"
#include "engine/core/Application.h"

namespace app {
namespace {

TEST(GameWindowTest, KeepsOnlyTheLastFrameUnlessAskedForEvery) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Application application;
  std::string error;
  // One window a process: the GL driver stays loaded until the process ends.
  auto window = GameWindow::Open(application, {.size = {90, 160}, .hidden = true, .sdlAudio = false}, error);
  if (!window) GTEST_SKIP() << error;
  for (int frame = 0; frame < 5; ++frame) window->StepFrame(1.0 / 60, true);
  EXPECT_EQ(window->FrameCount(), 5u);
  EXPECT_DOUBLE_EQ(window->LastFrame().step, 1.0 / 60);
  EXPECT_TRUE(window->Frames().empty()) << "a session of hours in the menu must not grow by a record a frame";
}

}  // namespace
}  // namespace app
