#pragma once
// A headless application whose frames step the main tween engine, and UI objects to animate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/EngineFixture.h"

namespace toolkit_test {

class TweenComponentTest : public EngineTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ~TweenComponentTest() override { engine::tween::TweenEngine::Main().KillAll(); }

  // Whole frames until `seconds` have passed (rounded to the nearest frame).
  void Run(double seconds) {
    for (int frames = static_cast<int>(std::lround(seconds / kFrame)); frames > 0; --frames) Step(kFrame);
  }

  // A component of type T on a new UI object; its target is that object, as the authoring reset leaves it.
  template <class T>
  T& Make(const std::string& name = "Target") {
    engine::RectTransform& rect = engine::CreateUIObject(name);
    T& tween = rect.gameObject().template AddComponent<T>();
    tween.Reset();
    tween.easeForward = engine::tween::Ease::Linear;
    tween.duration = 1.0f;
    return tween;
  }
};

}  // namespace toolkit_test
