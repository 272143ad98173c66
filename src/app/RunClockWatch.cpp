#include "app/RunClockWatch.h"

#include <cmath>
#include <cstdio>

#include "app/GameWindow.h"

namespace app {

void RunClockWatch::OnFrame(bool ticked, double realStep, double clock, bool musicPlaying) {
  if (!ticked) {
    if (!inPause_) pauses_.push_back({.clockBefore = last_, .started = Clock::now()});
    inPause_ = true;
    ++paused_;
    Restart(true);
    return;
  }
  if (inPause_) {
    pauses_.back().clockAfter = clock;
    pauses_.back().awaySeconds = std::chrono::duration<double>(Clock::now() - pauses_.back().started).count();
    inPause_ = false;
  }
  const double step = clock - last_;
  last_ = clock;
  if (!musicPlaying) {
    ++(everPlayed_ ? after_ : before_);
    Restart(false);
    return;
  }
  everPlayed_ = true;
  if (!moving_) {
    // The frame the clock leaves where it stood is left out too: it started somewhere within it.
    if (starting_)
      heldAt_ = clock;
    else if (clock != heldAt_)
      moving_ = true;
    starting_ = false;
    ++(resumed_ ? paused_ : unheard_);
    return;
  }
  errors_.push_back(std::abs(step - realStep));
  clockSeconds_ += step;
  realSeconds_ += realStep;
}

void RunClockWatch::Print() const {
  const double rate = realSeconds_ > 0 ? clockSeconds_ / realSeconds_ : 0.0;
  std::printf(
      "run clock: |clock step - frame step| p50 %.3f ms, p99 %.3f ms, p99.9 %.3f ms, max %.3f ms over %zu"
      " frames with the music heard (clock ran at %.4f x real time); left out: %d before the music, %d"
      " until its first audio was heard, %d paused or resuming, %d after it stopped\n",
      PercentileMs(errors_, 50), PercentileMs(errors_, 99), PercentileMs(errors_, 99.9), PercentileMs(errors_, 100),
      errors_.size(), rate, before_, unheard_, paused_, after_);
  for (const Pause& pause : pauses_) {
    std::printf("paused %.2f s (focus lost): run clock %.3f s when it stopped, %.3f s when the game resumed\n",
                pause.awaySeconds, pause.clockBefore, pause.clockAfter);
  }
}

void RunClockWatch::Restart(bool afterPause) {
  moving_ = false;
  starting_ = true;
  resumed_ = afterPause;
}

}  // namespace app
