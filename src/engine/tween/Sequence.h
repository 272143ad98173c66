#pragma once
// Sequence: a handle to a timeline of tweens, intervals and callbacks that plays as one tween. Tweens are
// handed over before their first step; from then on the sequence drives them and they end with it. An
// endless tween inside makes the sequence endless. Build it before its first step: once it runs, its
// shape is fixed.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine::tween {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // Adds the tween at the end of the timeline.
  Sequence& Append(const Tween& tween);
  // Adds the tween at the start of the timeline, moving everything else later by its length.
  Sequence& Prepend(const Tween& tween);
  // Adds the tween where the last added item starts, to run alongside it.
  Sequence& Join(const Tween& tween);
  // Adds the tween at `at` seconds from the start, overlapping whatever runs there.
  Sequence& Insert(float at, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  // Calls back when the timeline reaches its end so far, or `at` seconds; on forward passes only.
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

 private:
  friend class TweenEngine;
  using Tween::Tween;
};

}  // namespace engine::tween
