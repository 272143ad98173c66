#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr std::uint64_t kFrequency = 6000;  // ticks per second: a 60 fps slot is 100 ticks

TEST(FramePacer, WaitsOutTheSlotKeepsTheScheduleAndRestartsAfterAHitch) {
  struct Step {
    std::uint64_t now;   // tick at which the frame ends
    std::uint64_t wait;  // ticks the pacer should wait
  } steps[] = {
      {1000, 0},   // the first frame only starts the schedule: next due at 1100
      {1040, 60},  // early: waits to 1100; next due 1200
      {1230, 0},   // late by less than a slot: at once, and the schedule holds (next due 1300)
      {1250, 50},  // so the next one waits for 1300, not 1330; next due 1400
      {1520, 0},   // more than a slot behind: no rush to catch up; restarts with 1620 due
      {1600, 20},
  };
  FramePacer pacer(60);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.now);
    EXPECT_EQ(pacer.TicksToWait(step.now, kFrequency), step.wait);
  }
}

TEST(FramePacer, WithoutATargetNeverWaits) {
  FramePacer pacer(0);
  for (std::uint64_t now : {10u, 11u, 12u}) EXPECT_EQ(pacer.TicksToWait(now, kFrequency), 0u);
}

}  // namespace
}  // namespace engine
