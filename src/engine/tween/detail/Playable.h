#pragma once
// The timing core shared by value tweens, shakes, sequences and sequence callbacks. Internal to the tween
// engine: game code holds Tween handles, never these.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine::tween {
class TweenEngine;
}

namespace engine::tween::detail {

class SequenceCore;

// Runs a callback that may replace or clear itself while it runs.
void Fire(std::function<void()>& callback);

// One timed thing. Positions are seconds since it began, its delay included, kept as doubles so that an
// endless loop stays exact after hours. Invariant: 0 <= position <= Total().
class Playable {
 public:
  explicit Playable(TweenEngine& engine) : _engine(engine) {}
  virtual ~Playable() = default;
  Playable(const Playable&) = delete;
  Playable& operator=(const Playable&) = delete;

  // Settings.
  double delay = 0.0;  // seconds before the first loop
  int loops = 1;       // -1 loops endlessly
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  std::shared_ptr<const AnimationCurve> curve;  // replaces ease when set; read over its key time range
  bool unscaledTime = false;
  std::function<bool()> owner;  // empty: unowned; false once the owner is gone
  ObjectId ownerObject;         // or an owning object, looked up without a call (a list's labels own thousands)
  std::function<void()> onStart, onUpdate, onComplete;
  std::function<void()> onKill;  // once, when it ends without completing

  // State, driven by the engine and by a parent sequence.
  uint32_t slot = 0;
  double position = 0.0;
  bool started = false;    // delay over, start values read, onStart raised
  bool completed = false;  // reached the end of its last loop in the current pass
  bool alive = true;       // false once killed or finished; the engine frees it at a safe point
  bool paused = false;
  bool stepped = false;   // the engine has stepped it; a sequence no longer takes it or changes shape
  bool hasCarry = false;  // started by a completion during a step: begins with the time it left over
  double carry = 0.0;
  SequenceCore* parent = nullptr;
  int cycle = 0;  // passes of an Incremental parent sequence already played

  // Length of one loop, seconds.
  virtual double LoopDuration() const = 0;
  virtual SequenceCore* AsSequence() { return nullptr; }
  // Value tweens only: the end is an offset from the start; plays from the given value to the current one.
  // Both return false where they do not apply.
  virtual bool MakeRelative(bool) { return false; }
  virtual bool MakeFrom(bool) { return false; }
  bool IsEndless() const;
  bool IsOwnerGone() const {
    if (!ownerObject.IsNull()) return engine::detail::Resolve(ownerObject) == nullptr;
    return owner && !owner();
  }
  // Delay plus every loop; infinite for endless loops.
  double Total() const;
  int CurrentLoop() const;
  // Eased progress for a loop fraction of 0..1.
  float Eased(double fraction) const;

  // Moves forward to p (clamped to Total()): starts, renders and completes on the way. callbacks false
  // leaves out onStart and onComplete (a silent pass of a parent). Returns the time past the end it did
  // not use, 0 while running.
  double Forward(double p, bool callbacks);
  // Moves back to p without start or completion callbacks: a parent's Yoyo or Restart pass.
  void Backward(double p);
  // Another pass of an Incremental parent: back to the start, values offset by one more net change.
  virtual void NextCycle();
  // Finish from outside: plays on to the end with callbacks, or at once after the callback in progress.
  void RequestComplete();

 protected:
  // Shows loop k at loop time t (0..LoopDuration()), fraction f = t / LoopDuration() (1 for an empty loop).
  virtual void Render(int loop, double t, double f, bool callbacks) = 0;
  // Reads start values when the delay is over.
  virtual void Startup() {}
  // Ends a part of this timeline without completing it (its owner is gone), with its kill notice.
  void EndPart(Playable& part);
  TweenEngine& _engine;

 private:
  void RenderAt(double p, bool callbacks);
  bool _busy = false;
  bool _completeRequested = false;
};

// A zero-length item that only raises onComplete: sequence callbacks and delayed calls.
class CallbackItem final : public Playable {
 public:
  using Playable::Playable;
  double LoopDuration() const override { return 0.0; }

 protected:
  void Render(int, double, double, bool) override {}
};

}  // namespace engine::tween::detail
