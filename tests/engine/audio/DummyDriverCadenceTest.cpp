#include <gtest/gtest.h>

#include "engine/core/PeriodicSchedule.h"

namespace engine {
namespace {

constexpr double kPeriod = 512.0 / 48000;  // 10.67 ms
constexpr double kDriverSleep = 0.010;     // SDL's dummy driver: whole milliseconds

// The dummy driver's loop: a callback (held by the cadence), then its own sleep. Returns the clock after
// `callbacks` of them, starting at `now`.
double DriveDummy(PeriodicSchedule<double>& cadence, double now, int callbacks) {
  for (int i = 0; i < callbacks; ++i) {
    now += cadence.WaitAt(now);
    now += kDriverSleep;
  }
  return now;
}

TEST(DummyDriverCadence, HoldsADriverThatSleepsShortToTheBlocksRealTime) {
  PeriodicSchedule<double> cadence(kPeriod);
  const double start = 5.0;
  const double end = DriveDummy(cadence, start, 1000);
  // The first callback opens the schedule; the other 999 each take a period.
  EXPECT_NEAR((end - start - kDriverSleep) / (999 * kPeriod), 1.0, 1e-3) << "unheld it would run 6.7% fast";
}

TEST(DummyDriverCadence, ALateCallbackIsNotHeldAndTheNextOnesCatchUp) {
  PeriodicSchedule<double> cadence(kPeriod);
  double now = DriveDummy(cadence, 0.0, 10);
  const double due = now + cadence.WaitAt(now);  // on schedule: held to its due time
  now = due + kDriverSleep + 0.5 * kPeriod;      // the driver's sleep overshoots by half a block
  EXPECT_EQ(cadence.WaitAt(now), 0.0);
  now += kDriverSleep;
  // The next ones wait less until they are back on the schedule the overshoot did not move: the 21st block
  // after the held one starts 21 periods after it.
  for (int i = 0; i < 19; ++i) {
    now += cadence.WaitAt(now);
    now += kDriverSleep;
  }
  EXPECT_NEAR(now + cadence.WaitAt(now), due + 21 * kPeriod, 1e-9);
}

TEST(DummyDriverCadence, AfterAGapLongerThanABlockTheScheduleStartsAfresh) {
  PeriodicSchedule<double> cadence(kPeriod);
  double now = DriveDummy(cadence, 0.0, 10);
  now += 0.5;  // paused, or the machine stalled
  EXPECT_EQ(cadence.WaitAt(now), 0.0);
  now += kDriverSleep;
  EXPECT_NEAR(cadence.WaitAt(now), kPeriod - kDriverSleep, 1e-9) << "no burst of unheld callbacks to catch up";
}

}  // namespace
}  // namespace engine
