#pragma once
// VelTweenValue<T>: a VelTween of one value type, with its two ends. A member only says how to read and
// write its property on the target (what it animates) or on its own object (what the four value
// operations use); the default tween runs from the target's value at the end of the delay to the pass's
// end value.
#include "engine/tween/TweenEngine.h"
#include "toolkit/tween/VelTween.h"

namespace Vel_Package {

template <engine::tween::TweenValue T>
class VelTweenValue : public VelTween {
 public:
  T from{};
  T to{};

  void SetCurrentValueToStart() override { from = Read(Where::Own); }
  void SetCurrentValueToEnd() override { to = Read(Where::Own); }
  void SetStartToCurrentValue() override { Write(Where::Own, from); }
  void SetEndToCurrentValue() override { Write(Where::Own, to); }

 protected:
  enum class Where { Target, Own };

  VelTweenValue(T start, T end) : from(start), to(end) {}
  virtual T Read(Where where) const = 0;
  // Does nothing once the property's holder is gone.
  virtual void Write(Where where, T value) = 0;

  // The transform a Where names, or null (the target gone, or the own object not a UI element).
  engine::Transform* TransformAt(Where where) const {
    return where == Where::Own ? &transform() : static_cast<engine::Transform*>(mainTarget.Get());
  }
  engine::RectTransform* RectAt(Where where) const { return dynamic_cast<engine::RectTransform*>(TransformAt(where)); }

  void ApplyAtOnce(bool start) override { Write(Where::Target, start ? from : to); }
  engine::tween::Tween BuildTween(const Pass& pass) override { return TweenTo(pass.forward ? to : from); }
  engine::tween::Tween TweenTo(T end) {
    return engine::tween::TweenEngine::Main().To<T>([this] { return Read(Where::Target); },
                                                    [this](T value) { Write(Where::Target, value); }, end, duration);
  }
};

}  // namespace Vel_Package
