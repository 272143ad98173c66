/*
 * Maps a position in seconds to a loop, a time within it and an eased fraction, and raises
 * callbacks as the position moves. Forward does the starting, rendering and completing; Backward
 * only renders and reports an update. Callbacks may kill or complete the tween being moved, so its
 * state is checked again after they run.
 */
#include "engine/tween/detail/Playable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenEngine.h"

namespace engine::tween::detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

void Fire(std::function<void()>& callback) {
  if (!callback) return;
  // Moved out while it runs, so the callback may replace itself without destroying the running closure.
  std::function<void()> running = std::move(callback);
  running();
  if (!callback) callback = std::move(running);
}

// Endless loops, or an endless tween inside a sequence.
bool Playable::IsEndless() const { return std::isinf(Total()); }

double Playable::Total() const {
  double d = LoopDuration();
  // Repeating nothing adds no time, so a zero-length tween can complete even when set to loop
  // forever.
  if (d <= 0.0) return delay;
  if (loops < 0) return kInfinity;
  return delay + d * std::max(loops, 1);
}

int Playable::CurrentLoop() const {
  double d = LoopDuration();
  double local = position - delay;
  if (d <= 0.0 || local <= 0.0 || std::isinf(d)) return 0;
  int k = static_cast<int>(std::floor(local / d));
  return loops > 0 ? std::min(k, loops - 1) : k;
}

float Playable::Eased(double fraction) const {
  if (curve) {
    // The fraction is stretched over the key range: keys from 2 to 4 and a fraction of 0.25 read
    // the curve at 2.5.
    float from = curve->StartTime();
    return curve->Evaluate(from + static_cast<float>(fraction) * (curve->EndTime() - from));
  }
  return EvaluateEase(ease, static_cast<float>(fraction));
}

void Playable::RenderAt(double p, bool callbacks) {
  double d = LoopDuration();
  double local = std::max(p - delay, 0.0);
  if (d <= 0.0) {
    Render(std::max(loops, 1) - 1, 0.0, 1.0, callbacks);
    return;
  }
  if (std::isinf(d)) {
    Render(0, local, 0.0, callbacks);
    return;
  }
  int k = static_cast<int>(std::floor(local / d));
  double t = local - k * d;
  // With three 2 second loops, local 6 gives k = 3 and t = 0, a loop that does not exist; it
  // becomes loop 2 at t = 2, showing the end value.
  if (loops > 0 && k >= loops) {
    k = loops - 1;
    t = d;
  }
  t = std::clamp(t, 0.0, d);
  Render(k, t, t / d, callbacks);
}

double Playable::Forward(double target, bool callbacks) {
  double total = Total();
  double p = std::min(target, total);
  _busy = true;
  if (!started) {
    if (p < delay) {
      position = p;
      _busy = false;
      return 0.0;
    }
    started = true;
    // onStart runs before the start value is read, so it can place the value the tween starts from.
    if (callbacks) Fire(onStart);
    // onStart may have killed the tween.
    if (alive) Startup();
  }
  double leftover = 0.0;
  if (alive) {
    position = p;
    RenderAt(p, callbacks);
    Fire(onUpdate);
  }
  if (alive && !completed && p >= total) {
    completed = true;
    leftover = std::max(target - total, 0.0);
    if (callbacks) _engine.RaiseCompletion(*this, leftover);
  }
  _busy = false;
  if (_completeRequested) {
    _completeRequested = false;
    // Runs a completion requested by a callback above, now that _busy is clear.
    if (alive && !completed) return Forward(total, true);
  }
  return leftover;
}

void Playable::Backward(double p) {
  if (!started) return;
  double total = Total();
  // Lets a later forward pass complete again.
  if (p < total) completed = false;
  position = std::clamp(p, 0.0, total);
  // RenderAt would show a zero-length item at fraction 1, so the start is rendered explicitly.
  if (p <= delay)
    Render(0, 0.0, 0.0, false);
  else
    RenderAt(position, false);
  Fire(onUpdate);
}

void Playable::EndPart(Playable& part) { _engine.MarkDead(part); }

// started stays true, so the next pass raises no onStart and does not call Startup again.
void Playable::NextCycle() {
  position = 0.0;
  completed = false;
  ++cycle;
}

void Playable::RequestComplete() {
  if (!alive || completed || IsEndless()) return;
  if (_busy) {
    _completeRequested = true;
    return;
  }
  Forward(Total(), true);
}

}  // namespace engine::tween::detail
