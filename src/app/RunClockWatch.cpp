/*
 * Sorts each frame of a run into measured or left out, and turns the measured ones into lines of
 * statistics. OnFrame is a small state machine: a pause or silence sends it back to waiting
 * through Restart, and once the clock moves with the music playing it records samples into the
 * newest stretch. Lines computes the figures from those samples without changing them, and Print
 * writes them out, followed by the pauses.
 */
#include "app/RunClockWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameWindow.h"

namespace app {
namespace {

// |clock - line| of every sample, the line fitted by least squares to its own stretch.
std::vector<double> LineResiduals(const std::vector<std::vector<RunClockWatch::Sample>>& stretches);

}  // namespace

void RunClockWatch::OnFrame(bool ticked, double realStep, double clock, bool musicPlaying, double handed) {
  realNow_ += realStep;
  if (!ticked) {
    // Only the first skipped frame opens an entry. Skipped frames return before last_ is updated,
    // so it still holds the clock of the last ticked frame.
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
  // After a pause this step spans the whole gap, but it is not recorded: Restart cleared moving_,
  // so the frame returns further down.
  const double step = clock - last_;
  last_ = clock;
  if (!musicPlaying) {
    ++(everPlayed_ ? after_ : before_);
    Restart(false);
    return;
  }
  everPlayed_ = true;
  // Waits for the clock to leave the value it had on the first frame with music. With clocks 0, 0,
  // 0.010 and 0.026, the first three frames are left out, the third opens a stretch, and the
  // fourth gives the first sample, with a step of 0.016.
  if (!moving_) {
    // The frame the clock leaves where it stood is left out too: it started somewhere within it.
    if (starting_)
      heldAt_ = clock;
    else if (clock != heldAt_)
      moving_ = true;
    starting_ = false;
    ++(resumed_ ? paused_ : unheard_);
    if (moving_) stretches_.emplace_back();
    return;
  }
  stepErrors_.push_back(std::abs(step - realStep));
  handedGaps_.push_back(clock - handed);
  stretches_.back().push_back({realNow_, clock});
  clockSeconds_ += step;
  realSeconds_ += realStep;
}

std::vector<std::string> RunClockWatch::Lines(std::int64_t underruns) const {
  std::vector<std::string> lines;
  char line[512];
  const double rate = realSeconds_ > 0 ? clockSeconds_ / realSeconds_ : 0.0;
  std::snprintf(line, sizeof line,
                "run clock: |clock step - frame step| p50 %.3f ms, p99 %.3f ms, p99.9 %.3f ms, max %.3f ms over %zu"
                " frames with the music heard (clock ran at %.4f x real time); left out: %d before the music, %d"
                " until its first audio was heard, %d paused or resuming, %d after it stopped",
                PercentileMs(stepErrors_, 50), PercentileMs(stepErrors_, 99), PercentileMs(stepErrors_, 99.9),
                PercentileMs(stepErrors_, 100), stepErrors_.size(), rate, before_, unheard_, paused_, after_);
  lines.emplace_back(line);

  // The constant part is the mean gap: a median would take one side of a clock that wobbles evenly.
  double offset = 0;
  // Dividing inside the loop leaves the offset at 0 when there are no gaps. Gaps of 10, 12 and 14
  // ms give a constant of 12 ms and errors of 2, 0 and 2 ms.
  for (double gap : handedGaps_) offset += gap / static_cast<double>(handedGaps_.size());
  std::vector<double> handedErrors;
  for (double gap : handedGaps_) handedErrors.push_back(std::abs(gap - offset));
  std::snprintf(line, sizeof line,
                "run clock against the audio handed to the device: p50 %.3f ms, p99 %.3f ms, max %.3f ms over %zu"
                " frames (beside a constant %.3f ms)",
                PercentileMs(handedErrors, 50), PercentileMs(handedErrors, 99), PercentileMs(handedErrors, 100),
                handedErrors.size(), offset * 1000);
  lines.emplace_back(line);

  const std::vector<double> residuals = LineResiduals(stretches_);
  std::snprintf(line, sizeof line,
                "run clock against a steady line: p50 %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames in %zu"
                " stretches of music",
                PercentileMs(residuals, 50), PercentileMs(residuals, 99), PercentileMs(residuals, 100),
                residuals.size(), stretches_.size());
  lines.emplace_back(line);
  std::snprintf(line, sizeof line, "audio underruns: %lld blocks played as silence for want of decoded music",
                static_cast<long long>(underruns));
  lines.emplace_back(line);
  return lines;
}

void RunClockWatch::Print(std::int64_t underruns) const {
  for (const std::string& line : Lines(underruns)) std::printf("%s\n", line.c_str());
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

namespace {

// Each stretch gets its own line, so a clock jump between stretches does not count as an error.
std::vector<double> LineResiduals(const std::vector<std::vector<RunClockWatch::Sample>>& stretches) {
  std::vector<double> residuals;
  for (const auto& stretch : stretches) {
    // A stretch is empty if the music stops right after the clock first moves, and a single sample
    // fits any line exactly.
    if (stretch.size() < 2) continue;
    // Centred on the first sample, so long runs keep their precision.
    const RunClockWatch::Sample origin = stretch.front();
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& s : stretch) {
      const double x = s.real - origin.real, y = s.clock - origin.clock;
      n += 1;
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double denominator = n * sxx - sx * sx;
    // Points (0,0), (1,1) and (2,3) give slope 9 / 6 = 1.5, intercept -0.167 and residuals 0.167,
    // 0.333 and 0.167. If all real times are equal the denominator is 0, and the slope falls back
    // to real-time speed.
    const double slope = denominator > 0 ? (n * sxy - sx * sy) / denominator : 1.0;
    const double intercept = (sy - slope * sx) / n;
    for (const auto& s : stretch)
      residuals.push_back(std::abs(s.clock - origin.clock - (intercept + slope * (s.real - origin.real))));
  }
  return residuals;
}

}  // namespace

}  // namespace app
