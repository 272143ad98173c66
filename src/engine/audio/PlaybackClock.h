#pragma once
// PlaybackClock: turns the device's bursty callbacks into a smooth, monotonic estimate of the stream
// position the listener hears. Each callback is timestamped on a monotonic host clock; a line fitted over
// the last window of (timestamp, raw heard position) pairs gives the position at any host time, so reads
// between callbacks move smoothly instead of in buffer-sized steps.
//
// Invariants: Position() never decreases (also across resets), never passes what was handed to the
// device, and snaps to the raw position when a callback lands more than snapSeconds off the line.
// Not thread-safe: the owner serialises the audio thread's OnCallback and the main thread's Position.
#include <array>
#include <cstddef>

namespace engine {

struct PlaybackClockDef {
  double latencySeconds = 2 * 512 / 48000.0;  // audio handed to the device but not yet heard, at a callback
  double windowSeconds = 1.5;                 // history the line is fitted over
  double snapSeconds = 0.033;                 // a callback further off the line is a jump, taken at once
  double underrunSeconds = 0.1;               // a longer silence between callbacks restarts the filter
};

class PlaybackClock {
 public:
  explicit PlaybackClock(PlaybackClockDef def = {});

  // Forgets the history, so the next callbacks define the line afresh. The monotonic floor stays.
  void Reset();
  // A device callback at hostSeconds, after which handedSeconds of stream in total have been handed over.
  void OnCallback(double hostSeconds, double handedSeconds);
  // Stream seconds the listener hears at hostSeconds (host time at or after the latest callback).
  double Position(double hostSeconds);
  // The unfiltered estimate: the latest callback's heard position run on at the nominal rate.
  double RawPosition(double hostSeconds) const;

  std::size_t HistorySize() const { return count_; }

 private:
  struct Point {
    double host;
    double heard;
  };
  static constexpr std::size_t kCapacity = 512;

  void Fit();
  const Point& At(std::size_t age) const;  // 0 is the newest point

  PlaybackClockDef def_;
  std::array<Point, kCapacity> history_{};
  std::size_t head_ = 0;   // index of the newest point
  std::size_t count_ = 0;  // points in the window
  double handed_ = 0;      // stream seconds handed to the device so far
  // The fitted line: heard = intercept_ + slope_ * (host - origin_).
  double origin_ = 0;
  double intercept_ = 0;
  double slope_ = 1;
  double floor_ = 0;
  bool hasFloor_ = false;
};

}  // namespace engine
