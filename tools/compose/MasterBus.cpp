#include "MasterBus.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace compose {
namespace {

constexpr double kShelfHz = 2800.0, kPresenceHz = 3500.0;
// The encoder drops what lies above its band anyway; dropped there, it would leave ringing peaks behind.
constexpr double kTopHz = 15000.0;
constexpr double kWidenAboveHz = 160.0, kWidenBelowHz = 4000.0;

// Fourth-order edges: the mids are far louder than the presence band, and gentler slopes let them leak in.
double BandEnergy(const std::vector<double>& mid, double fromHz, double toHz) {
  Biquad a = Biquad::HighPass2(fromHz, 0.7071), b = Biquad::HighPass2(fromHz, 0.7071);
  Biquad c = Biquad::LowPass2(toHz, 0.7071), d = Biquad::LowPass2(toHz, 0.7071);
  double sum = 1e-20;
  for (double x : mid) {
    const double y = d.Step(c.Step(b.Step(a.Step(x))));
    sum += y * y;
  }
  return sum;
}

std::vector<double> Mid(const Bus& bus) {
  std::vector<double> mid(bus.Frames());
  for (size_t n = 0; n < mid.size(); ++n) mid[n] = 0.5 * (bus.l[n] + bus.r[n]);
  return mid;
}

void Filter(Bus& bus, const Biquad& design) {
  for (std::vector<float>* side : {&bus.l, &bus.r}) {
    Biquad f = design;
    for (float& x : *side) x = static_cast<float>(f.Step(x));
  }
}

// Energy of 2-6 kHz against 250 Hz-2 kHz in the mid signal, in dB.
double PresenceDb(const Bus& bus) {
  const std::vector<double> mid = Mid(bus);
  return 10.0 * std::log10(BandEnergy(mid, 2000.0, 6000.0) / BandEnergy(mid, 250.0, 2000.0));
}

}  // namespace

void ShapeMasterBus(Bus& bus, double airDb) {
  for (std::vector<float>* side : {&bus.l, &bus.r}) {
    Biquad rumble = Biquad::HighPass2(22.0, 0.7071);
    Biquad topA = Biquad::LowPass2(kTopHz, 0.54), topB = Biquad::LowPass2(kTopHz, 1.31);
    for (float& x : *side) x = static_cast<float>(topB.Step(topA.Step(rumble.Step(x))));
  }
  if (airDb != 0.0) Filter(bus, Biquad::Shelf(true, kShelfHz, airDb));
  // A bell over the presence band alone, not a shelf: lifting the top too would brighten hiss and cymbals
  // the encoder codes as noise. It lifts only part of the band it spans; a few rounds close in on the floor.
  for (int round = 0; round < 3; ++round) {
    const double lack = kPresenceFloorDb - PresenceDb(bus);
    if (lack <= 0.1) break;
    Filter(bus, Biquad::Peak(kPresenceHz, std::min(lack * 1.6, 6.0), 0.8));
  }

  // The side's middle band (above the bass, below the top the encoder codes jointly) is lifted just enough
  // to bring the whole side to its floor.
  const size_t frames = bus.Frames();
  std::vector<float> band(frames);
  double mid = 1e-20, side = 1e-20, bandEnergy = 1e-20, cross = 0.0;
  Biquad low = Biquad::LowPass2(kWidenAboveHz, 0.7071), top = Biquad::LowPass2(kWidenBelowHz, 0.7071);
  for (size_t n = 0; n < frames; ++n) {
    const double m = 0.5 * (bus.l[n] + bus.r[n]), s = 0.5 * (bus.l[n] - bus.r[n]);
    band[n] = static_cast<float>(top.Step(s) - low.Step(s));
    mid += m * m;
    side += s * s;
    bandEnergy += static_cast<double>(band[n]) * band[n];
    cross += s * band[n];
  }
  const double wanted = mid * std::pow(10.0, kSideFloorDb / 10.0);
  if (side >= wanted) return;
  // energy of s + x * band is side + 2 x cross + x^2 band: solve for the lift x
  const double b = cross / bandEnergy, c = (side - wanted) / bandEnergy;
  const float lift = static_cast<float>(std::clamp(-b + std::sqrt(std::max(0.0, b * b - c)), 0.0, 2.0));
  for (size_t n = 0; n < frames; ++n) {
    bus.l[n] += lift * band[n];
    bus.r[n] -= lift * band[n];
  }
}

}  // namespace compose
