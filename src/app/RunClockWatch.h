#pragma once
// RunClockWatch: how closely the run clock follows real time while the music plays, for `play --stats`:
// per frame, the clock's step against the real time the frame took. Frames where the clock rightly does
// something else are counted apart: before the music (waiting for the first touch, the count-up before a
// late start), from Play until its first audio is heard (the clock holds at the start meanwhile), while
// paused and until the resumed audio is heard again, and after the music stopped (a fall, the clip's end).
#include <chrono>
#include <vector>

namespace app {

class RunClockWatch {
 public:
  // After every frame of the window loop; ticked is false for a frame the paused application skipped.
  void OnFrame(bool ticked, double realStep, double clock, bool musicPlaying);
  // The figure and every focus pause, on standard output.
  void Print() const;

 private:
  using Clock = std::chrono::steady_clock;
  void Restart(bool afterPause);

  struct Pause {
    double clockBefore = 0;  // run seconds, the last frame before the pause
    double clockAfter = 0;   // run seconds, the frame that resumed
    Clock::time_point started;
    double awaySeconds = 0;
  };

  std::vector<double> errors_;  // seconds
  std::vector<Pause> pauses_;
  bool inPause_ = false;
  double clockSeconds_ = 0;
  double realSeconds_ = 0;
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
