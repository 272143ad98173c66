#pragma once
// CallbackCadence: holds a driver's callbacks to the real-time period of the blocks they fill. SDL's dummy
// driver sleeps whole milliseconds between callbacks: 512 frames at 48 kHz (10.67 ms) come every 10 ms or
// so, the "device" takes audio 5% faster than real time, and a run clock read from it runs fast. Held to
// its period it plays at a sound card's pace. A callback that is late (the sleep overshot) is not held, and
// the next ones catch up by the driver's rounding; one later than a whole period starts the schedule
// afresh, as a sound card that underran would.

namespace engine {

class CallbackCadence {
 public:
  explicit CallbackCadence(double periodSeconds) : _period(periodSeconds) {}

  // Seconds the callback arriving at `now` (seconds on any steady clock) waits before it mixes.
  double WaitAt(double now) {
    if (!_started || now > _due + _period) {
      _started = true;
      _due = now + _period;
      return 0;
    }
    const double wait = now < _due ? _due - now : 0;
    _due += _period;
    return wait;
  }

 private:
  double _period;
  double _due = 0;  // when the next callback is due
  bool _started = false;
};

}  // namespace engine
