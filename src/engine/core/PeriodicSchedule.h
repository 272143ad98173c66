#pragma once
// PeriodicSchedule: events held to a fixed period on a steady clock (frames to a frame rate, an audio
// driver's callbacks to the length of their blocks). An event a little late goes at once and keeps the
// schedule, so the ones after it catch up; one more than a period late (a hitch, a pause) restarts the
// schedule from now rather than rushing to make up the lost time. T is the clock's unit: seconds as a
// double, or counter ticks.
#include <concepts>

namespace engine {

template <class T>
requires std::integral<T> || std::floating_point<T>
class PeriodicSchedule {
 public:
  explicit PeriodicSchedule(T period) : _period(period) {}

  T Period() const { return _period; }

  // How long the event arriving at `now` waits before it goes; 0 for at once. The first event only starts
  // the schedule.
  T WaitAt(T now) {
    if (!_started || now > _due + _period) {
      _started = true;
      _due = now + _period;
      return 0;
    }
    const T wait = now < _due ? _due - now : 0;
    _due += _period;
    return wait;
  }

 private:
  T _period;
  T _due = 0;  // when the next event is due
  bool _started = false;
};

}  // namespace engine
