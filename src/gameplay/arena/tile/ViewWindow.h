#pragma once
// The stretch of a run's tiles or decorations that the state step has to look at: a long song has
// thousands of them, and a frame should cost what is near the view. Entries before the window are gone
// for good (past their removal time and not in view); entries after it cannot change state before the
// earliest of their start and removal times. Works on any list order, and starts over when the run clock
// goes back (a revive) or the list changes size.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/arena/tile/ViewStep.h"

namespace Ryzo::Scripts::Gameplay::Arena {

template <class Item>
class ViewWindow {
 public:
  // Forgets what it knows; call after the entries' times change.
  void Reset() { _bounds.clear(); }

  // Calls step(item) in list order for the live entries whose state step can do something at run time
  // t (seconds). state(item) reads the entry's view state (an enumeration with Start, Rhythm and End).
  template <class ReadState, class Step>
  void Visit(const std::vector<engine::Ref<Item>>& items, float t, ReadState state, Step step) {
    if (_bounds.size() != items.size() || t < _lastTime) Rebuild(items);
    _lastTime = t;
    for (std::size_t i = _first; i < items.size() && _bounds[i] <= t; ++i)
      if (Item* item = items[i].Get()) step(*item);
    while (_first < items.size()) {
      const Item* item = items[_first].Get();
      if (item && (t < item->NotExistTimestamp() || IsShown(state(*item)))) break;
      ++_first;
    }
  }

 private:
  template <class State>
  static bool IsShown(State s) {
    return s == State::Start || s == State::Rhythm || s == State::End;
  }

  void Rebuild(const std::vector<engine::Ref<Item>>& items) {
    _first = 0;
    _bounds.assign(items.size(), 0.0f);
    float earliest = kNever;
    for (std::size_t i = items.size(); i-- > 0;) {
      if (const Item* item = items[i].Get())
        earliest = std::min({earliest, item->StartTimestamp(), item->NotExistTimestamp()});
      _bounds[i] = earliest;
    }
  }

  static constexpr float kNever = 3.4e38f;
  std::size_t _first = 0;
  // Per entry: the earliest time at which it or any entry after it can change state (seconds).
  std::vector<float> _bounds;
  float _lastTime = -kNever;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena
