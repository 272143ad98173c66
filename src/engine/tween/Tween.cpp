/*
 * Turns calls on a tween handle into reads and writes of the playable that the engine holds in a
 * slot. Each call looks the playable up afresh by slot and generation, so once the slot is freed
 * or reused nothing is found and the call has no effect. Only the completion query still answers
 * after that, from a flag kept in the slot. Settings that shape the timeline pass a stricter check
 * than easing, owners and callbacks, which stay open while the tween is alive.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/detail/Playable.h"

namespace engine::tween {

detail::Playable* Tween::Resolve() const { return _engine ? _engine->Resolve(_slot, _generation) : nullptr; }

// The first step freezes the timing even if the delay is still running, because StepOne sets
// stepped before it moves the tween. Nested tweens are refused too: nesting at the start shifts
// the other items by the child's total length, which a later change would make wrong.
detail::Playable* Tween::Configurable() const {
  detail::Playable* p = Resolve();
  if (!p || !p->alive) return nullptr;
  if (p->stepped || p->parent) {
    Debug::LogWarning("Tween: its timing is fixed once it runs or sits in a sequence.");
    return nullptr;
  }
  return p;
}

bool Tween::IsActive() const {
  detail::Playable* p = Resolve();
  return p && p->alive;
}

bool Tween::IsComplete() const {
  if (!_engine) return false;
  // Asks for the slot, not the playable: Free leaves the result in completedRecord, where it
  // stands until Make reuses the slot.
  const TweenEngine::Slot* slot = _engine->SlotOf(_slot, _generation);
  if (!slot) return false;
  return slot->playable ? slot->playable->completed : slot->completedRecord;
}

bool Tween::IsPlaying() const {
  detail::Playable* p = Resolve();
  return p && p->alive && !p->paused;
}

float Tween::Duration(bool includeLoops) const {
  detail::Playable* p = Resolve();
  if (!p) return 0.0f;
  double d = p->LoopDuration();
  if (!includeLoops) return static_cast<float>(d);
  // A zero-length tween set to loop forever has a finite total, so it falls through and reports 0.
  if (p->IsEndless()) return std::numeric_limits<float>::infinity();
  return static_cast<float>(d * std::max(p->loops, 1));
}

float Tween::Elapsed(bool includeLoops) const {
  detail::Playable* p = Resolve();
  if (!p) return 0.0f;
  double local = std::max(p->position - p->delay, 0.0);
  if (includeLoops) return static_cast<float>(local);
  double d = p->LoopDuration();
  // With an infinite loop length the subtraction below would compute 0 * infinity, which is NaN.
  if (d <= 0.0 || std::isinf(d)) return static_cast<float>(d <= 0.0 ? 0.0 : local);
  // With a delay of 1, loops of 2 seconds and position 4.5, local is 3.5, the current loop is 1
  // and the result 1.5. At the very end of the last loop this gives the full 2, not 0, because
  // CurrentLoop stops at the last loop.
  return static_cast<float>(std::min(local - p->CurrentLoop() * d, d));
}

int Tween::CompletedLoops() const {
  detail::Playable* p = Resolve();
  if (!p) return 0;
  if (p->completed) return std::max(p->loops, 1);
  double d = p->LoopDuration();
  if (d <= 0.0 || std::isinf(d)) return 0;
  return static_cast<int>(std::floor(std::max(p->position - p->delay, 0.0) / d));
}

void Tween::Kill(bool complete) {
  if (detail::Playable* p = Resolve()) _engine->Kill(*p, complete);
}

void Tween::Complete() {
  if (detail::Playable* p = Resolve()) _engine->Complete(*p);
}

void Tween::Pause() {
  if (detail::Playable* p = Resolve()) p->paused = true;
}

void Tween::Play() {
  if (detail::Playable* p = Resolve()) p->paused = false;
}

Tween& Tween::SetEase(Ease ease) {
  if (detail::Playable* p = Resolve(); p && p->alive) {
    p->ease = ease;
    // Eased prefers a curve over the ease, so a curve left in place would hide the new setting.
    p->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  if (detail::Playable* p = Resolve(); p && p->alive) p->curve = std::make_shared<const AnimationCurve>(curve);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (detail::Playable* p = Configurable()) p->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (detail::Playable* p = Configurable()) {
    // Any negative count becomes -1, the endless marker, and 0 becomes a single loop.
    p->loops = loops < 0 ? -1 : std::max(loops, 1);
    p->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (detail::Playable* p = Configurable(); p && !p->MakeRelative(relative))
    Debug::LogWarning("Tween: only a value tween that has not started can be relative.");
  return *this;
}

Tween& Tween::From(bool relative) {
  if (detail::Playable* p = Configurable(); p && !p->MakeFrom(relative))
    Debug::LogWarning("Tween: From needs a value tween with a getter that has not started.");
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (detail::Playable* p = Resolve(); p && p->alive) p->unscaledTime = unscaledTime;
  return *this;
}

Tween& Tween::SetOwner(std::function<bool()> isAlive) {
  if (detail::Playable* p = Resolve(); p && p->alive) {
    p->owner = std::move(isAlive);
    // IsOwnerGone looks at ownerObject first, so an old one would keep the new predicate from
    // being asked.
    p->ownerObject = {};
  }
  return *this;
}

Tween& Tween::SetOwner(ObjectId owner) {
  // An empty handle names an owner already gone.
  if (owner.IsNull()) return SetOwner([] { return false; });
  if (detail::Playable* p = Resolve(); p && p->alive) {
    p->owner = nullptr;
    p->ownerObject = owner;
  }
  return *this;
}

Tween& Tween::SetOwner(const Object& owner) { return SetOwner(owner.Id()); }

Tween& Tween::OnStart(std::function<void()> callback) {
  if (detail::Playable* p = Resolve(); p && p->alive) p->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (detail::Playable* p = Resolve(); p && p->alive) p->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (detail::Playable* p = Resolve(); p && p->alive) p->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (detail::Playable* p = Resolve(); p && p->alive) p->onKill = std::move(callback);
  return *this;
}

}  // namespace engine::tween
