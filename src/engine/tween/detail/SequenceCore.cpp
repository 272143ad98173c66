#include "engine/tween/detail/SequenceCore.h"

#include <algorithm>
#include <cmath>

namespace engine::tween::detail {

void SequenceCore::Insert(double at, Playable* child) {
  auto where =
      std::upper_bound(_items.begin(), _items.end(), at, [](double t, const Item& item) { return t < item.start; });
  _items.insert(where, Item{at, child});
  child->parent = this;
  _length = std::max(_length, at + child->Total());
  _lastInsert = at;
}

void SequenceCore::Shift(double by) {
  for (Item& item : _items) item.start += by;
  _length += by;
  _lastInsert += by;
}

void SequenceCore::AddInterval(double seconds) {
  _lastInsert = _length;
  _length += seconds;
}

bool SequenceCore::IsSelfOrAncestor(const Playable* candidate) const {
  for (const Playable* p = this; p; p = p->parent)
    if (p == candidate) return true;
  return false;
}

void SequenceCore::NextCycle() {
  Playable::NextCycle();
  _head = 0.0;
  _headLoop = 0;
  for (Item& item : _items) item.child->NextCycle();
}

double SequenceCore::EffectiveTime(int loop, double f, double t) const {
  if (std::isinf(_length)) return t;  // an endless child: no ease, no way back
  if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.0 - f;
  return _length * static_cast<double>(Eased(f));
}

void SequenceCore::Render(int loop, double t, double f, bool callbacks) {
  if (loop < _headLoop) {
    // A parent rewound this sequence: back to the start, silently.
    Move(_head, 0.0, false);
    _head = 0.0;
    _headLoop = 0;
  }
  // After a very long frame, passes beyond the last few are skipped in pairs (keeping the direction of a
  // Yoyo); an Incremental sequence still counts them so its values come out right.
  constexpr int kMaxPassesPerRender = 64;
  if (loop - _headLoop > kMaxPassesPerRender) {
    int skip = (loop - _headLoop - kMaxPassesPerRender) / 2 * 2;
    if (loopType == LoopType::Incremental)
      for (Item& item : _items)
        for (int i = 0; i < skip; ++i) item.child->NextCycle();
    _headLoop += skip;
  }
  // Finish every loop passed since the last render, so callbacks and children see each pass.
  while (_headLoop < loop) {
    double loopEnd = (loopType == LoopType::Yoyo && _headLoop % 2 == 1) ? 0.0 : _length;
    Move(_head, loopEnd, callbacks);
    if (!alive) return;
    _head = loopEnd;
    ++_headLoop;
    if (loopType == LoopType::Restart) {
      Move(_length, 0.0, false);
      _head = 0.0;
    } else if (loopType == LoopType::Incremental) {
      for (Item& item : _items) item.child->NextCycle();
      _head = 0.0;
    }
  }
  double target = EffectiveTime(loop, f, t);
  Move(_head, target, callbacks);
  _head = target;
}

void SequenceCore::Move(double from, double to, bool callbacks) {
  if (to >= from) {
    for (size_t i = 0; i < _items.size() && alive; ++i) {
      const Item item = _items[i];
      if (to < item.start) break;
      Playable* child = item.child;
      if (!child->alive || child->completed) continue;
      if (child->IsOwnerGone()) {
        EndPart(*child);
        continue;
      }
      child->Forward(to - item.start, callbacks);
    }
    return;
  }
  for (size_t i = _items.size(); i-- > 0 && alive;) {
    const Item item = _items[i];
    Playable* child = item.child;
    if (item.start > from || item.start + child->Total() < to || !child->alive) continue;
    if (child->IsOwnerGone()) {
      EndPart(*child);
      continue;
    }
    child->Backward(to - item.start);
  }
}

}  // namespace engine::tween::detail
