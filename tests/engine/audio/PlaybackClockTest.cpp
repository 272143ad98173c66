#include "engine/audio/PlaybackClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr double kPeriod = 512 / 48000.0;  // one callback's worth of audio
constexpr double kLatency = 2 * kPeriod;

// A device that takes one block per period of its own crystal (which may drift against the host clock)
// and a scheduler that delivers the callbacks late: a little jitter, and now and then a burst where one
// callback is held up and the next ones arrive back to back. A stall stops the device itself.
struct DeviceModel {
  double drift = 0;           // device seconds per host second, minus 1
  double jitterSeconds = 0;   // standard deviation of the lateness
  double burstSeconds = 0;    // delay of the held-up callback of a burst
  double burstEverySeconds = 1.3;
  double stallAtSeconds = -1;  // host time the device stops for stallSeconds (none when negative)
  double stallSeconds = 0;
  unsigned seed = 7;
};

struct Callback {
  double host;    // timestamp as observed
  double handed;  // stream seconds handed over after it
};

std::vector<Callback> Simulate(const DeviceModel& m, double seconds) {
  std::mt19937 random(m.seed);
  std::normal_distribution<double> jitter(0, m.jitterSeconds > 0 ? m.jitterSeconds : 1e-12);
  std::vector<Callback> callbacks;
  double previous = -1;
  double nextBurst = m.burstEverySeconds;
  for (int k = 0;; ++k) {
    double ideal = k * kPeriod / (1 + m.drift);
    if (m.stallAtSeconds >= 0 && ideal >= m.stallAtSeconds) ideal += m.stallSeconds;
    if (ideal > seconds) break;
    double host = ideal + std::clamp(jitter(random), -3 * m.jitterSeconds, 3 * m.jitterSeconds);
    if (m.burstSeconds > 0 && ideal >= nextBurst) {
      host = ideal + m.burstSeconds;
      nextBurst += m.burstEverySeconds;
    }
    host = std::max(host, previous + 0.0002);  // the held-up ones follow each other closely
    callbacks.push_back({host, (k + 1) * kPeriod});
    previous = host;
  }
  return callbacks;
}

// What the listener really hears at host time t.
double Truth(const DeviceModel& m, double t) {
  if (m.stallAtSeconds >= 0 && t >= m.stallAtSeconds) t = std::max(m.stallAtSeconds, t - m.stallSeconds);
  return t * (1 + m.drift) - (kLatency - kPeriod);
}

struct Reading {
  double host;
  double position;
  double handed;  // of the latest callback before it
};

// Feeds the callbacks in order and reads the clock every `step` seconds from a frame loop of its own phase.
std::vector<Reading> ReadClock(const DeviceModel& m, double seconds, double step) {
  const auto callbacks = Simulate(m, seconds);
  PlaybackClock clock({.latencySeconds = kLatency});
  std::vector<Reading> readings;
  size_t next = 0;
  double handed = 0;
  for (double t = 0.0037; t < seconds; t += step) {
    for (; next < callbacks.size() && callbacks[next].host <= t; ++next) {
      clock.OnCallback(callbacks[next].host, callbacks[next].handed);
      handed = callbacks[next].handed;
    }
    readings.push_back({t, clock.Position(t), handed});
  }
  return readings;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * (values.size() - 1))];
}

TEST(PlaybackClock, TracksTheHeardPositionThroughJitterBurstsAndDrift) {
  struct Case {
    const char* what;
    DeviceModel model;
  } cases[] = {
      {"steady", {}},
      {"jitter", {.jitterSeconds = 0.001}},
      {"jitter and bursts", {.jitterSeconds = 0.001, .burstSeconds = 0.012}},
      {"bursts and drift", {.drift = 3e-4, .jitterSeconds = 0.0007, .burstSeconds = 0.015, .burstEverySeconds = 0.7}},
      {"heavy jitter", {.jitterSeconds = 0.002, .burstSeconds = 0.008, .seed = 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> errors;
    for (const Reading& r : ReadClock(c.model, 20.0, 1.0 / 60)) {
      if (r.host > 0.5) errors.push_back(std::abs(r.position - Truth(c.model, r.host)));
    }
    const double p99 = Percentile(errors, 0.99);
    EXPECT_LE(p99, 0.002) << "p99 error " << p99 * 1000 << " ms";
    EXPECT_LE(Percentile(errors, 1.0), 0.005);
  }
}

TEST(PlaybackClock, NeverGoesBackwardsNorPastWhatWasHanded) {
  struct Case {
    const char* what;
    DeviceModel model;
  } cases[] = {
      {"bursts", {.jitterSeconds = 0.0015, .burstSeconds = 0.018, .burstEverySeconds = 0.4}},
      {"short stall", {.jitterSeconds = 0.0005, .stallAtSeconds = 3.0, .stallSeconds = 0.08}},
      {"underrun", {.jitterSeconds = 0.0005, .stallAtSeconds = 3.0, .stallSeconds = 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double previous = -1e9;
    for (const Reading& r : ReadClock(c.model, 8.0, 0.0005)) {
      ASSERT_GE(r.position, previous) << "at " << r.host;
      ASSERT_LE(r.position, r.handed + 1e-12) << "at " << r.host;
      previous = r.position;
    }
  }
}

TEST(PlaybackClock, RecoversFromAStalledDevice) {
  for (double stall : {0.08, 0.4}) {  // snap, then the underrun restart
    SCOPED_TRACE(stall);
    const DeviceModel model{.jitterSeconds = 0.0005, .stallAtSeconds = 3.0, .stallSeconds = stall};
    for (const Reading& r : ReadClock(model, 6.0, 1.0 / 60)) {
      // The stall itself is seen only after it, so judge from one latency after the device resumes.
      if (r.host < 3.0 + stall + 0.05) continue;
      ASSERT_NEAR(r.position, Truth(model, r.host), 0.002) << "at " << r.host;
    }
  }
}

TEST(PlaybackClock, SnapsToTheRawPositionOnAJumpAndOnlyThen) {
  PlaybackClock clock({.latencySeconds = kLatency});
  double t = 0;
  double handed = 0;
  auto callback = [&](double skip) {
    t += kPeriod;
    handed += kPeriod + skip;
    clock.OnCallback(t, handed);
  };
  for (int i = 0; i < 200; ++i) callback(0);
  const double steady = clock.Position(t);
  EXPECT_NEAR(steady, handed - kLatency, 1e-9);

  struct Case {
    double skip;  // the stream jumps ahead by this much at one callback
    bool snaps;
  } cases[] = {{0.020, false}, {0.050, true}, {0.2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    const double before = clock.Position(t);
    callback(c.skip);
    const double after = clock.Position(t);
    if (c.snaps) {
      EXPECT_NEAR(after, handed - kLatency, 1e-9) << "a jump past the snap distance is taken at once";
    } else {
      EXPECT_LT(after - before, kPeriod + c.skip / 2) << "a small jump is smoothed in, not taken at once";
    }
    for (int i = 0; i < 300; ++i) callback(0);  // settle before the next case
    EXPECT_NEAR(clock.Position(t), handed - kLatency, 1e-4);
  }
}

}  // namespace
}  // namespace engine
