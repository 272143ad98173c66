// Tapping along with the click track: each tap against its nearest click, the median of the last twelve
// of sixteen and their spread; the taps that settle the player in never count.
#include <gtest/gtest.h>

#include <vector>

#include "ui/setting/TapCalibration.h"

namespace {

using Ryzo::Scripts::UI::Setting::TapCalibration;

constexpr double kBeat = 0.5;
constexpr double kFirstClick = 3.2;  // seconds on the clock both are measured by

// Clicks every beat from kFirstClick, one tap per click at the given offsets (seconds), and the clicks
// after the last tap that a round waits for.
TapCalibration Played(const std::vector<double>& offsets) {
  TapCalibration calibration;
  for (std::size_t beat = 0; beat <= offsets.size() + 1; ++beat) {
    const double click = kFirstClick + kBeat * static_cast<double>(beat);
    calibration.OnClick(click);
    if (beat >= 1 && beat <= offsets.size()) calibration.OnTap(click - kBeat + offsets[beat - 1]);
  }
  return calibration;
}

TEST(TapCalibrationTest, TheMedianOfTheLastTwelveTapsIsTheOffset) {
  struct Case {
    const char* what;
    std::vector<double> offsets;  // seconds, one a tap
    int offset;                   // milliseconds
    int spread;
  };
  const std::vector<Case> cases = {
      {"steady and late", std::vector<double>(16, 0.030), 30, 0},
      {"steady and early", std::vector<double>(16, -0.045), -45, 0},
      {"the settling-in taps do not count",
       {0.200, -0.240, 0.180, 0.150, 0.02, 0.03, 0.02, 0.03, 0.02, 0.03, 0.02, 0.03, 0.02, 0.03, 0.02, 0.03}, 25, 5},
      {"one wild tap does not move it",
       {0, 0, 0, 0, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.01, 0.2}, 10, 0},
      // A tap just under half a beat late is nearer the next click: early by the rest of the beat.
      {"nearest click either side", std::vector<double>(16, 0.26), -240, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TapCalibration calibration = Played(c.offsets);
    ASSERT_TRUE(calibration.IsComplete());
    const auto result = calibration.GetResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->offsetMilliseconds, c.offset);
    EXPECT_EQ(result->spreadMilliseconds, c.spread);
  }
}

TEST(TapCalibrationTest, ARoundWaitsForItsTapsAndTheClickAfterTheLast) {
  TapCalibration calibration;
  calibration.OnTap(1.0);  // before any click: nothing to set it against
  EXPECT_EQ(calibration.TapCount(), 0);
  calibration.OnClick(2.0);
  for (int tap = 0; tap < TapCalibration::kTaps; ++tap) {
    EXPECT_FALSE(calibration.GetResult());
    calibration.OnTap(2.02 + kBeat * tap);
    if (tap + 1 < TapCalibration::kTaps) calibration.OnClick(2.0 + kBeat * (tap + 1));
  }
  calibration.OnTap(20.0);  // one too many
  EXPECT_EQ(calibration.TapCount(), TapCalibration::kTaps);
  EXPECT_FALSE(calibration.IsComplete()) << "the last tap may still be early for a click to come";
  calibration.OnClick(2.0 + kBeat * TapCalibration::kTaps);
  ASSERT_TRUE(calibration.GetResult());
  EXPECT_EQ(calibration.GetResult()->offsetMilliseconds, 20);

  calibration.Restart();  // the clicks heard so far still count
  EXPECT_EQ(calibration.TapCount(), 0);
  calibration.OnTap(10.51);
  EXPECT_EQ(calibration.TapCount(), 1);
}

}  // namespace
