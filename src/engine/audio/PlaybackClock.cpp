#include "engine/audio/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Device crystals drift by well under this; a steeper fit means the window is too short or broken.
constexpr double kMaxDrift = 0.01;
// Callbacks late by more than this are left out of the second fit, so a burst does not tilt the line.
constexpr double kOutlierSeconds = 0.0015;
constexpr std::size_t kMinPointsForSlope = 16;

}  // namespace

PlaybackClock::PlaybackClock(PlaybackClockDef def) : def_(def) {}

void PlaybackClock::Reset() {
  count_ = 0;
  slope_ = 1;
}

const PlaybackClock::Point& PlaybackClock::At(std::size_t age) const {
  return history_[(head_ + kCapacity - age) % kCapacity];
}

void PlaybackClock::OnCallback(double hostSeconds, double handedSeconds) {
  const double heard = handedSeconds - def_.latencySeconds;
  if (count_ > 0) {
    const Point& last = At(0);
    // A long gap means the device ran dry or was suspended: its position stood still meanwhile.
    const bool underrun = hostSeconds - last.host > def_.underrunSeconds || hostSeconds < last.host;
    // Far off the line means the stream jumped: start again from where the device really is.
    const bool jumped = std::abs(heard - (intercept_ + slope_ * (hostSeconds - origin_))) > def_.snapSeconds;
    if (underrun || jumped) Reset();
  }
  handed_ = handedSeconds;
  head_ = (head_ + 1) % kCapacity;
  history_[head_] = {hostSeconds, heard};
  count_ = std::min(count_ + 1, kCapacity);
  while (count_ > 1 && hostSeconds - At(count_ - 1).host > def_.windowSeconds) --count_;
  Fit();
}

void PlaybackClock::Fit() {
  origin_ = At(0).host;
  // Least squares over the window, then again without the points the first line calls outliers.
  auto fit = [this](bool dropOutliers) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t age = 0; age < count_; ++age) {
      const Point& p = At(age);
      const double x = p.host - origin_;
      if (dropOutliers && std::abs(p.heard - (intercept_ + slope_ * x)) > kOutlierSeconds) continue;
      n += 1;
      sx += x;
      sy += p.heard;
      sxx += x * x;
      sxy += x * p.heard;
    }
    if (n < 1) return;
    double slope = 1;
    const double denominator = n * sxx - sx * sx;
    if (n >= kMinPointsForSlope && denominator > 0) slope = (n * sxy - sx * sy) / denominator;
    if (std::abs(slope - 1) > kMaxDrift) slope = 1;
    slope_ = slope;
    intercept_ = (sy - slope * sx) / n;
  };
  slope_ = 1;
  fit(false);
  fit(true);
}

double PlaybackClock::RawPosition(double hostSeconds) const {
  if (count_ == 0) return hasFloor_ ? floor_ : 0;
  const Point& last = At(0);
  return std::min(last.heard + std::max(0.0, hostSeconds - last.host), handed_);
}

double PlaybackClock::Position(double hostSeconds) {
  // What was not handed over yet cannot be heard, however the line runs on (a stalled device).
  double position = count_ > 0 ? std::min(intercept_ + slope_ * (hostSeconds - origin_), handed_) : 0;
  if (hasFloor_) position = std::max(position, floor_);
  floor_ = position;
  hasFloor_ = true;
  return position;
}

}  // namespace engine
