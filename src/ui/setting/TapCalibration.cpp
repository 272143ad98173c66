/*
 * Collects click and tap moments in two lists and, once a round is complete, turns its last taps
 * into a median offset and a spread in whole milliseconds.
 */
#include "ui/setting/TapCalibration.h"

#include <algorithm>
#include <cmath>

namespace Ryzo::Scripts::UI::Setting {

namespace {

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  // The list must not be empty. With 12 values half is 6, so the result is the mean of the sixth
  // and seventh.
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

int Milliseconds(double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

}  // namespace

void TapCalibration::OnClick(double moment) {
  _clicks.push_back(moment);
  if (_clicks.size() > kKeptClicks) _clicks.erase(_clicks.begin());
}

void TapCalibration::OnTap(double moment) {
  if (!_clicks.empty() && TapCount() < kTaps) _taps.push_back(moment);
}

// The count is tested first so that back() is not called on an empty list; a recorded tap implies
// a known click.
bool TapCalibration::IsComplete() const { return TapCount() >= kTaps && _clicks.back() > _taps.back(); }

std::optional<TapCalibration::Result> TapCalibration::GetResult() const {
  if (!IsComplete()) return std::nullopt;
  std::vector<double> offsets;
  for (auto tap = _taps.end() - kCounted; tap != _taps.end(); ++tap) {
    const auto after = std::ranges::lower_bound(_clicks, *tap);  // there is one: the round is complete
    double offset = *tap - *after;  // early, or on time
    // With clicks at 10.0 and 10.5, a tap at 10.1 first gives -0.4; the earlier click is nearer,
    // so it becomes +0.1. A tie stays early.
    if (after != _clicks.begin() && *tap - *(after - 1) < -offset) offset = *tap - *(after - 1);
    offsets.push_back(offset);
  }
  const double median = Median(offsets);
  std::vector<double> deviations;
  for (double offset : offsets) deviations.push_back(std::abs(offset - median));
  return Result{.offsetMilliseconds = Milliseconds(median), .spreadMilliseconds = Milliseconds(Median(deviations))};
}

}  // namespace Ryzo::Scripts::UI::Setting
