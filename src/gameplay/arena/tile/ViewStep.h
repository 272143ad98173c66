#pragma once
// The state step shared by tiles and decorations: an object is first seen in the phase the run clock is
// in (before its time, during its span, after it) and removed at its removal time. One that was never
// seen before its removal time is never shown.

namespace Ryzo::Scripts::Gameplay::Arena {

enum class ViewChange { Stay, Show, Remove };

// State: an enumeration with None, Start, Rhythm, End and NotExist. Times in run-time seconds.
template <class State>
ViewChange StepViewState(State& state, float t, float startTimestamp, float timestamp, float endTimestamp,
                         float notExistTimestamp) {
  if (t >= notExistTimestamp) {
    if (state == State::Start || state == State::Rhythm || state == State::End) {
      state = State::NotExist;
      return ViewChange::Remove;
    }
    return ViewChange::Stay;
  }
  if (state != State::None) return ViewChange::Stay;
  if (t >= endTimestamp) {
    state = State::End;
  } else if (t >= timestamp) {
    state = State::Rhythm;
  } else if (t >= startTimestamp) {
    state = State::Start;
  } else {
    return ViewChange::Stay;
  }
  return ViewChange::Show;
}

}  // namespace Ryzo::Scripts::Gameplay::Arena
