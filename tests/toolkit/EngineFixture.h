#pragma once
// A headless application on the simulated clock, with the log captured.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/core/Application.h"

namespace toolkit_test {

class EngineTest : public ::testing::Test {
 protected:
  // One frame of the simulated clock, 60 per second by default.
  void Step(double seconds = 1.0 / 60.0) { app.Step(seconds); }

  engine::Application app;
  LogCapture log;
};

}  // namespace toolkit_test
