/*
 * Keeps playables in reusable slots, advances the top-level ones each step and builds sequences
 * out of them. A step moves the tweens that were active when it began, then those started by
 * completion callbacks, and only after that frees the dead ones. Ending a tween merely marks it
 * dead, so callbacks can kill or complete tweens while the step is still walking the list. A
 * nested tween leaves the active list and is moved, ended and freed through its sequence. Handles
 * pair a slot index with a generation, which changes when the slot is reused.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/ShakeTween.h"
#include "engine/tween/detail/ValueTween.h"

namespace engine::tween {

using detail::Playable;
using detail::SequenceCore;

namespace {

// A chain of zero-length tweens, each started by the last one's completion, would never end within one
// step; past this many chained starts the rest wait for the next step.
constexpr int kMaxChainedStartsPerStep = 4096;
constexpr int kDefaultTweens = 200;
constexpr int kDefaultSequences = 50;

}  // namespace

TweenEngine::TweenEngine() { SetCapacity(kDefaultTweens, kDefaultSequences); }
TweenEngine::~TweenEngine() = default;

TweenEngine& TweenEngine::Main() {
  static TweenEngine engine;
  // Hooked into the frame loop the first time anyone tweens; the hook outlives every Application.
  [[maybe_unused]] static const bool hooked = (Application::SetTweenStep(engine.StepFunction()), true);
  return engine;
}

std::function<void(float, float)> TweenEngine::StepFunction() {
  return [this](float dt, float unscaledDt) { Step(dt, unscaledDt); };
}

void TweenEngine::SetCapacity(int tweens, int sequences) {
  // The capacity is a threshold for the warning in Make as well as a reservation, and lowering it
  // releases no memory.
  _capacity = std::max(tweens, 0) + std::max(sequences, 0);
  _slots.reserve(static_cast<size_t>(_capacity));
  _active.reserve(static_cast<size_t>(_capacity));
}

int TweenEngine::ActiveCount() const {
  int count = 0;
  for (const Slot& slot : _slots)
    if (slot.playable && slot.playable->alive) ++count;
  return count;
}

template <class P>
P& TweenEngine::Make(uint32_t& generation, bool topLevel) {
  uint32_t index;
  if (!_free.empty()) {
    index = _free.front();
    _free.pop_front();
    // The generation moves on at reuse, not when the slot is freed, so an old handle can still
    // read completedRecord in between.
    ++_slots[index].generation;
  } else {
    index = static_cast<uint32_t>(_slots.size());
    // This may reallocate the slots. References to playables survive because each is held by
    // pointer, but a Slot pointer or reference does not.
    _slots.push_back(Slot{nullptr, 1, false});
  }
  // Nested items and dead tweens not yet freed count as live. With the default 200 + 50, the 251st
  // live playable raises the capacity to 500.
  if (++_live > _capacity) {
    _capacity = std::max(_capacity * 2, 1);
    Debug::LogWarning("Tween capacity reached: the pool has grown.");
  }
  auto owned = std::make_unique<P>(*this);
  P& p = *owned;
  p.slot = index;
  // True only inside a completion callback raised during a step; the new tween then inherits the
  // time its predecessor did not use.
  if (_inCompletion) {
    p.hasCarry = true;
    p.carry = _completionCarry;
  }
  _slots[index].playable = std::move(owned);
  _slots[index].completedRecord = false;
  generation = _slots[index].generation;
  // Items that are not top level stay out of this list, so they are stepped and freed only through
  // their sequence.
  if (topLevel) _active.push_back(index);
  return p;
}

Tween TweenEngine::Handle(const Playable& p, uint32_t generation) { return Tween(this, p.slot, generation); }

const TweenEngine::Slot* TweenEngine::SlotOf(uint32_t slot, uint32_t generation) const {
  if (slot >= _slots.size() || _slots[slot].generation != generation) return nullptr;
  return &_slots[slot];
}

Playable* TweenEngine::Resolve(uint32_t slot, uint32_t generation) const {
  const Slot* s = SlotOf(slot, generation);
  return s ? s->playable.get() : nullptr;
}

void TweenEngine::Step(float dt, float unscaledDt) {
  PH_ASSERT(!_stepping, "the tween engine was stepped from inside one of its own callbacks");
  _stepping = true;
  double scaled = std::max(dt, 0.0f);
  double unscaled = std::max(unscaledDt, 0.0f);
  // Callbacks may append to the list, so the count is fixed first and entries are reached by
  // index, which stays valid if the vector reallocates. No slot is emptied before Compact, so each
  // listed playable can be dereferenced.
  const size_t count = _active.size();
  for (size_t i = 0; i < count; ++i) StepOne(*_slots[_active[i]].playable, scaled, unscaled);
  // Tweens started by a completion in this step begin now, with the time their predecessor left over.
  int budget = kMaxChainedStartsPerStep;
  for (size_t i = count; i < _active.size() && budget > 0; ++i) {
    Playable& p = *_slots[_active[i]].playable;
    if (!p.hasCarry) continue;
    // Tweens beyond the budget keep their carry, and the next step's main loop adds it to that
    // frame's time.
    --budget;
    // The frame time is passed as zero because the carry is the whole step. If a 1 second tween at
    // 0.98 is stepped by 0.05, its successor starts at 0.03.
    StepOne(p, 0.0, 0.0);
  }
  _stepping = false;
  Compact();
}

void TweenEngine::StepOne(Playable& p, double dt, double unscaledDt) {
  if (!p.alive || p.parent) return;
  // Before the pause check: a paused tween whose owner is gone would otherwise linger forever.
  if (p.IsOwnerGone()) {
    MarkDead(p);
    return;
  }
  if (p.paused) return;
  double step = p.unscaledTime ? unscaledDt : dt;
  // Reached only when not paused, so a paused tween holds its carry until it plays. The carry must
  // be cleared here or it would be added again on each step.
  if (p.hasCarry) {
    step += p.carry;
    p.hasCarry = false;
    p.carry = 0.0;
  }
  // Set before moving, so callbacks raised inside Forward already find the timing locked.
  p.stepped = true;
  p.Forward(p.position + step, true);
  if (p.completed) MarkDead(p);
}

void TweenEngine::RaiseCompletion(Playable& p, double leftover) {
  // The old values are restored afterwards because completions nest: a callback may complete
  // another tween, whose own callback runs within this one.
  bool wasInCompletion = _inCompletion;
  double wasCarry = _completionCarry;
  // Outside a step there is no leftover frame time to pass on, so tweens created by the callback
  // get no carry.
  _inCompletion = _stepping;
  _completionCarry = leftover;
  detail::Fire(p.onComplete);
  _inCompletion = wasInCompletion;
  _completionCarry = wasCarry;
}

void TweenEngine::Kill(Playable& p, bool complete) {
  if (!p.alive) return;
  // A nested tween ignores the complete flag and is simply killed, as its sequence governs when it
  // completes. An endless one has no end to play to.
  if (complete && !p.parent && !p.IsEndless()) {
    Complete(p);
    if (!p.completed) return;  // finishing after the callback in progress; it ends then
  }
  MarkDead(p);
}

void TweenEngine::Complete(Playable& p) {
  if (!p.alive || p.completed || p.IsEndless()) return;
  if (p.parent) {
    Debug::LogWarning("Tween: a tween inside a sequence cannot be completed on its own.");
    return;
  }
  p.RequestComplete();
  // RequestComplete only records the wish when p is in the middle of Forward. It is then still
  // incomplete here, and the code that is moving it marks it dead once it has finished.
  if (p.completed) MarkDead(p);
}

void TweenEngine::KillAll(bool complete) {
  // Works on a copy because callbacks may create tweens and grow the list; tweens created that way
  // are not killed.
  std::vector<uint32_t> topLevel = _active;
  for (uint32_t index : topLevel) {
    Playable* p = _slots[index].playable.get();
    if (p && !p->parent) Kill(*p, complete);
  }
}

void TweenEngine::MarkDead(Playable& p, bool parentCompleted) {
  // The parts of a completed sequence may sit back at their start (a yoyo's last pass): not killed.
  const bool killed = p.alive && !p.completed && !parentCompleted;
  // Cleared before any notice is raised, so a kill from within onKill finds the tween dead and the
  // notice is not repeated.
  p.alive = false;
  if (SequenceCore* sequence = p.AsSequence())
    for (const SequenceCore::Item& item : sequence->Items()) MarkDead(*item.child, parentCompleted || p.completed);
  // Raised after the whole tree is dead, so the notice sees every part of it inactive.
  if (killed) detail::Fire(p.onKill);
}

void TweenEngine::Free(uint32_t index) {
  Slot& slot = _slots[index];
  if (!slot.playable) return;
  // The parts go first, since the list that names them is destroyed along with the sequence.
  if (SequenceCore* sequence = slot.playable->AsSequence())
    for (const SequenceCore::Item& item : sequence->Items()) Free(item.child->slot);
  slot.completedRecord = slot.playable->completed;
  slot.playable.reset();
  _free.push_back(index);
  --_live;
}

// Closes gaps in place and keeps creation order, which is also the order of stepping. An entry may
// already be empty when its sequence was freed earlier in the same pass.
void TweenEngine::Compact() {
  size_t kept = 0;
  for (uint32_t index : _active) {
    Playable* p = _slots[index].playable.get();
    if (!p) continue;
    if (p->parent) continue;  // now driven by its sequence
    if (!p->alive) {
      Free(index);
      continue;
    }
    _active[kept++] = index;
  }
  _active.resize(kept);
}

// Creation.

template <TweenValue T>
Tween TweenEngine::To(Getter<T> getter, Setter<T> setter, T endValue, float duration) {
  uint32_t generation;
  auto& t = Make<detail::ValueTween<T>>(generation, true);
  t.getter = std::move(getter);
  t.setter = std::move(setter);
  t.given = endValue;
  t.duration = std::max(duration, 0.0f);
  // The default ease is copied at creation, so a later SetDefaultEase affects new tweens only.
  t.ease = _defaultEase;
  return Handle(t, generation);
}

template <TweenValue T>
Tween TweenEngine::FromTo(T from, T to, float duration, Setter<T> setter) {
  uint32_t generation;
  auto& t = Make<detail::ValueTween<T>>(generation, true);
  t.setter = std::move(setter);
  t.start = from;
  t.startFixed = true;
  t.given = to;
  t.duration = std::max(duration, 0.0f);
  t.ease = _defaultEase;
  return Handle(t, generation);
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here. The list has to match the TweenValue concept.
#define PH_TWEEN_VALUE(T)                                            \
  template Tween TweenEngine::To<T>(Getter<T>, Setter<T>, T, float); \
  template Tween TweenEngine::FromTo<T>(T, T, float, Setter<T>);
PH_TWEEN_VALUE(float)
PH_TWEEN_VALUE(int)
PH_TWEEN_VALUE(glm::vec2)
PH_TWEEN_VALUE(glm::vec3)
PH_TWEEN_VALUE(Color)
PH_TWEEN_VALUE(glm::quat)
#undef PH_TWEEN_VALUE

Tween TweenEngine::RotateEuler(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 endDegrees, float duration,
                               RotateMode mode) {
  Tween tween = To<glm::vec3>(std::move(getter), std::move(setter), endDegrees, duration);
  // The cast holds because To has just created exactly this type in the slot.
  static_cast<detail::ValueTween<glm::vec3>*>(tween.Resolve())->shortestAngles = mode == RotateMode::Fast;
  return tween;
}

Tween TweenEngine::Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration, glm::vec3 strength,
                         int vibrato, float randomness, bool fadeOut) {
  uint32_t generation;
  auto& s = Make<detail::ShakeTween>(generation, true);
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  s.duration = std::max(duration, 0.0f);
  s.strength = strength;
  s.vibrato = std::max(vibrato, 0);
  s.randomness = std::clamp(randomness, 0.0f, 180.0f);
  s.fadeOut = fadeOut;
  return Handle(s, generation);
}

Tween TweenEngine::Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration, float strength,
                         int vibrato, float randomness, bool fadeOut) {
  return Shake(std::move(getter), std::move(setter), duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

// The total length is the delay alone, so Forward completes the item on reaching it and the
// callback runs as onComplete. Even a zero delay waits for a step, and a plain kill before then
// drops the call.
Tween TweenEngine::DelayedCall(float delay, std::function<void()> callback) {
  uint32_t generation;
  auto& c = Make<detail::CallbackItem>(generation, true);
  c.delay = std::max(delay, 0.0f);
  c.onComplete = std::move(callback);
  return Handle(c, generation);
}

Sequence TweenEngine::CreateSequence() {
  uint32_t generation;
  auto& s = Make<SequenceCore>(generation, true);
  return Sequence(this, s.slot, generation);
}

// Building sequences.

SequenceCore* TweenEngine::Editable(const Sequence& sequence) {
  Playable* p = sequence.Resolve();
  SequenceCore* core = p && p->alive ? p->AsSequence() : nullptr;
  if (!core) return nullptr;
  // Ancestors are checked too, since a change to a nested sequence would alter the timeline of a
  // parent that is already running.
  for (const Playable* q = core; q; q = q->parent) {
    if (q->stepped) {
      Debug::LogWarning("Sequence: it is already running; its timeline can no longer change.");
      return nullptr;
    }
  }
  return core;
}

void TweenEngine::Nest(const Sequence& sequence, const Tween& tween, Place place, double at) {
  SequenceCore* core = Editable(sequence);
  if (!core) return;
  Playable* child = tween.Resolve();
  if (!child || !child->alive) {
    Debug::LogWarning("Sequence: the tween to add is no longer active.");
    return;
  }
  // Adding a sequence to itself or to one of its own parts would close a loop of parents, and the
  // walks over parents and children would never end.
  if (child->parent || child->stepped || core->IsSelfOrAncestor(child)) {
    Debug::LogWarning("Sequence: only a tween that has not started and is in no sequence can be added.");
    return;
  }
  // StepOne spends the carry but skips nested tweens, so from here on the sequence alone sets the
  // child's time.
  child->hasCarry = false;
  switch (place) {
    case Place::At:
      core->Insert(std::max(at, 0.0), child);
      break;
    case Place::End:
      core->Insert(core->Length(), child);
      break;
    case Place::WithLast:
      core->Insert(core->LastInsert(), child);
      break;
    case Place::Start:
      // The shift must come first, or the new child would move as well. A child with a 0.5 second
      // delay and two 1 second loops pushes the rest back by 2.5.
      core->Shift(child->Total());
      core->Insert(0.0, child);
      break;
  }
}

void TweenEngine::AddInterval(const Sequence& sequence, double seconds, bool prepend) {
  SequenceCore* core = Editable(sequence);
  if (!core || seconds <= 0.0) return;
  if (prepend)
    core->Shift(seconds);
  else
    core->AddInterval(seconds);
}

void TweenEngine::AddCallback(const Sequence& sequence, std::function<void()> callback, Place place, double at) {
  SequenceCore* core = Editable(sequence);
  // Leaves before Make: an item outside the active list that no sequence holds would never be
  // freed.
  if (!core) return;
  uint32_t generation;
  auto& item = Make<detail::CallbackItem>(generation, false);
  item.hasCarry = false;
  item.onComplete = std::move(callback);
  // Any place other than At puts the callback at the current end.
  core->Insert(place == Place::At ? std::max(at, 0.0) : core->Length(), &item);
}

}  // namespace engine::tween
