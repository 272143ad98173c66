// The run clock's figures: its steps against frame time, its distance from the handed audio (beside a
// constant offset) and from a steady line, with the frames that rightly do something else left out.
#include "app/RunClockWatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;

struct WatchCase {
  const char* what;
  double jitter;        // the clock alternately this far ahead of and behind its line, seconds
  double handedOffset;  // clock - handed audio when the clock is on its line
  double handedJitter;  // the handed audio alternately this far off
  std::vector<std::string> expected;  // fragments of the step, handed and line figures
};

TEST(RunClockWatch, FiguresSeparateTheClocksErrorsFromAConstantOffset) {
  const WatchCase cases[] = {
      {"a perfect clock 5 ms behind the handed audio", 0, -0.005, 0,
       {"p99 0.000 ms", "p99 0.000 ms, max 0.000 ms over 300 frames (beside a constant -5.000 ms)",
        "steady line: p50 0.000 ms"}},
      {"a clock that wobbles 1 ms about its line", 0.001, 0, 0,
       {"p50 2.000 ms", "handed to the device: p50 1.000 ms", "steady line: p50 1.000 ms"}},
      {"a steady clock, the handed audio wobbling 2 ms", 0, 0.010, 0.002,
       {"p99 0.000 ms", "handed to the device: p50 2.000 ms, p99 2.000 ms", "steady line: p50 0.000 ms, p99 0.000 ms"}},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    app::RunClockWatch watch;
    for (int f = 0; f < 5; ++f) watch.OnFrame(true, kStep, 0, false, 0);  // waiting for the first touch
    // Play: the clock holds at the start until the first audio is heard.
    watch.OnFrame(true, kStep, 0, true, 0);
    watch.OnFrame(true, kStep, 0, true, 0);
    double song = 0;
    for (int f = 0; f < 301; ++f) {
      song += kStep;
      const double sign = f % 2 ? 1 : -1;
      const double clock = song + sign * c.jitter;
      watch.OnFrame(true, kStep, clock, true, song - c.handedOffset + sign * c.handedJitter);
    }
    watch.OnFrame(true, kStep, song, false, 0);  // the fall
    const std::vector<std::string> lines = watch.Lines(3);
    ASSERT_EQ(lines.size(), 4u);
    // The frame that leaves the start is left out with the held ones: the clock began somewhere within it.
    EXPECT_NE(lines[0].find("over 300 frames"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("left out: 5 before the music, 3 until its first audio was heard, 0 paused or resuming, "
                            "1 after it stopped"),
              std::string::npos)
        << lines[0];
    for (int i = 0; i < 3; ++i) EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos) << lines[i];
    EXPECT_EQ(lines[3], "audio underruns: 3 blocks played as silence for want of decoded music");
  }
}

}  // namespace
