#pragma once
// A stand-alone tween engine stepped by hand, and helpers to read what the tweens wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

namespace engine::tween {

class TweenFixture : public testing::Test {
 protected:
  void SetUp() override {
    previousSink = Debug::SetSink([this](LogLevel, std::string_view text) { log.emplace_back(text); });
    engine.SetDefaultEase(Ease::Linear);
  }
  void TearDown() override { Debug::SetSink(std::move(previousSink)); }

  // Steps whole frames of dt until `seconds` have passed; a last short frame makes the total exact.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    double left = seconds;
    while (left > 1e-9) {
      double step = std::min(dt, left);
      clock += step;  // callbacks see the time at the end of the step they fire in
      engine.Step(static_cast<float>(step), static_cast<float>(step));
      left -= step;
    }
  }

  // A float the tweens under test animate.
  Tween Float(float end, float duration) {
    return engine.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  TweenEngine engine;
  float value = 0.0f;
  double clock = 0.0;
  std::vector<std::string> log;
  Debug::Sink previousSink;
};

}  // namespace engine::tween
