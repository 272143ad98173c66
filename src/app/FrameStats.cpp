/*
 * Reduces the recorded frames to a printed summary: one pass totals the draw calls, a second looks
 * for slow frames after the first. An empty list is allowed and prints zeros.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace app {

void PrintFrameStats(const std::vector<FrameRecord>& frames, std::optional<double> firstFrame) {
  double calls = 0;
  int most = 0;
  for (const FrameRecord& f : frames) {
    calls += f.drawCalls;
    most = std::max(most, f.drawCalls);
  }
  const double mean = frames.empty() ? 0.0 : calls / static_cast<double>(frames.size());
  std::printf(
      "frames %zu; frame time (GPU work included) p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms; "
      "draw calls per frame %.1f (max %d)",
      frames.size(), FramePercentileMs(frames, 50), FramePercentileMs(frames, 99),
      FramePercentileMs(frames, 99.9), mean, most);
  if (firstFrame) std::printf("; first frame of the run %.3f s after start", *firstFrame);
  std::printf("\n");
  // Hitches: the first frame carries the set-up, every later one should be an ordinary frame.
  constexpr double kHitchSeconds = 0.025;
  std::size_t slowest = 0, hitches = 0;
  double into = 0, slowestInto = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    // Adds up the steps after frame 0: with steps of 0.02 s, frame 3 lies 0.06 s in.
    into += frames[i].step;
    if (frames[i].seconds > kHitchSeconds) ++hitches;
    // Index 0 means none found yet, which works because frame 0 is never a candidate. On a tie the
    // earlier frame stays.
    if (slowest == 0 || frames[i].seconds > frames[slowest].seconds) {
      slowest = i;
      slowestInto = into;
    }
  }
  // With fewer than two frames there is nothing to compare, so this line is left out.
  if (slowest > 0)
    std::printf("after the first frame: slowest %.2f ms (frame %zu, %.2f s in), %zu frames above %.0f ms\n",
                frames[slowest].seconds * 1000, slowest, slowestInto, hitches, kHitchSeconds * 1000);
}

}  // namespace app
