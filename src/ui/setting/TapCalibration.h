#pragma once
// TapCalibration: the arithmetic of tapping along with a steady click track. A tap's offset is its
// distance to the nearest click's moment (positive: late). The first taps only settle the player in; the
// median of the last ones is the player's audio offset, with their spread beside it. Moments are seconds
// on one clock.
#include <optional>
#include <vector>

namespace Ryzo::Scripts::UI::Setting {

class TapCalibration {
 public:
  static constexpr int kTaps = 16;         // taps a round asks for
  static constexpr int kCounted = 12;      // the last taps that decide
  static constexpr int kKeptClicks = 24;   // the latest click moments kept

  struct Result {
    int offsetMilliseconds = 0;  // median of the counted taps, positive: the player hears late
    int spreadMilliseconds = 0;  // how far the counted taps stray from it: their median absolute deviation
  };

  // Starts a round; the clicks heard so far still count.
  void Restart() { _taps.clear(); }
  // A click reaches the player at that moment, in the past or still to come; moments come in order.
  void OnClick(double moment);
  // A tap at that moment; ignored before the first click is known and once the round has its taps.
  void OnTap(double moment);
  int TapCount() const { return static_cast<int>(_taps.size()); }
  // All taps are in and a click after the last one is known.
  bool IsComplete() const;
  // Once the round is complete.
  std::optional<Result> GetResult() const;

 private:
  std::vector<double> _clicks;  // the latest kKeptClicks, in order
  std::vector<double> _taps;    // this round's, in order
};

}  // namespace Ryzo::Scripts::UI::Setting
