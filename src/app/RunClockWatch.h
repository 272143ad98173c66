#pragma once
// RunClockWatch: how closely the run clock follows the music while it plays, for `play --stats`. Three
// figures, per frame with the music heard:
//  - the clock's step against the real time the frame took;
//  - the clock against the audio handed to the device: the song position that audio puts at the listener
//    at the same moment, unsmoothed (AudioSource::handedTime); the constant part of the gap (its mean: an
//    audio offset, if the run applies one) is taken out and printed beside it;
//  - the clock against a steady line: a straight line in real time fitted to each stretch of music.
// Frames where the clock rightly does something else are counted apart: before the music (waiting for the
// first touch, the count-up before a late start), from Play until its first audio is heard (the clock
// holds at the start meanwhile), while paused and until the resumed audio is heard again, and after the
// music stopped (a fall, the clip's end).
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class RunClockWatch {
 public:
  struct Sample {
    double real;   // seconds since the watch began
    double clock;  // run seconds
  };

  // After every frame of the window loop; ticked is false for a frame the paused application skipped.
  // handed: the song position of the audio handed to the device, read at the same moment as the clock.
  void OnFrame(bool ticked, double realStep, double clock, bool musicPlaying, double handed);
  // The figures, the audio underruns and every focus pause, on standard output.
  void Print(std::int64_t underruns) const;
  // The same figures, one line each (without the pauses).
  std::vector<std::string> Lines(std::int64_t underruns) const;

 private:
  using Clock = std::chrono::steady_clock;
  void Restart(bool afterPause);

  struct Pause {
    double clockBefore = 0;  // run seconds, the last frame before the pause
    double clockAfter = 0;   // run seconds, the frame that resumed
    Clock::time_point started;
    double awaySeconds = 0;
  };
  std::vector<double> stepErrors_;  // seconds
  std::vector<double> handedGaps_;  // clock - handed, seconds
  std::vector<std::vector<Sample>> stretches_;
  std::vector<Pause> pauses_;
  bool inPause_ = false;
  double clockSeconds_ = 0;
  double realSeconds_ = 0;
  double realNow_ = 0;
  double last_ = 0;
  double heldAt_ = 0;
  bool everPlayed_ = false;
  bool moving_ = false;   // the clock has left where it stood when the music (re)started
  bool starting_ = true;  // the next frame with music is the first of a stretch
  bool resumed_ = false;  // that stretch follows a pause

  int before_ = 0;
  int unheard_ = 0;
  int paused_ = 0;
  int after_ = 0;
};

}  // namespace app
