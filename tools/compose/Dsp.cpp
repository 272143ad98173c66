/*
 * Works out second-order filter coefficients for the composer's sample rate. Each factory turns a
 * frequency in Hz and a Q into an angle and a bandwidth term, then hands six raw coefficients to
 * Normalised, which returns a filter with cleared state, ready for Biquad::Step. The frequency
 * should lie between 0 and half the sample rate, and q must not be zero.
 */
#include "Dsp.h"

namespace compose {
namespace {

// The cookbook's coefficients divided through by a0.
Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

}  // namespace

Biquad Biquad::Shelf(bool high, double hz, double gainDb, double q) {
  // Divided by 40, not 20, since the formulas apply a twice: +6 dB gives a = 1.41 and a shelf gain
  // of a * a, about 2.
  const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * M_PI * hz / kSampleRate;
  const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q), root = 2.0 * std::sqrt(a) * alpha;
  if (high)
    return Normalised(a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root, 2 * ((a - 1) - (a + 1) * c),
                      (a + 1) - (a - 1) * c - root);
  return Normalised(a * ((a + 1) - (a - 1) * c + root), 2 * a * ((a - 1) - (a + 1) * c),
                    a * ((a + 1) - (a - 1) * c - root), (a + 1) + (a - 1) * c + root, -2 * ((a - 1) + (a + 1) * c),
                    (a + 1) + (a - 1) * c - root);
}

Biquad Biquad::HighPass2(double hz, double q) {
  const double w = 2.0 * M_PI * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::LowPass2(double hz, double q) {
  const double w = 2.0 * M_PI * hz / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::Peak(double hz, double gainDb, double q) {
  const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * M_PI * hz / kSampleRate;
  const double c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  return Normalised(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

}  // namespace compose
