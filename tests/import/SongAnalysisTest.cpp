// What the analysis hears: a note held with vibrato is one onset, each plucked note is one, on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "import/SongAnalysis.h"

namespace Ryzo::Scripts::Import {
namespace {

constexpr int kRate = 22050;

// A bright tone (the first twelve harmonics) of `hz`, its pitch swinging by `vibrato` (a share of it) six
// times a second, from `start` for `length` seconds at `level`: a 5 ms rise, then held or decaying.
void AddTone(std::vector<float>& samples, double start, double length, double hz, double vibrato, double level,
             bool decaying) {
  double phase = 0;
  const auto from = static_cast<std::size_t>(start * kRate);
  for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && from + i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * std::numbers::pi * hz * (1 + vibrato * std::sin(2 * std::numbers::pi * 6 * t)) / kRate;
    double value = 0;
    for (int h = 1; h <= 12; ++h) value += std::sin(h * phase) / h;
    const double envelope = std::min(1.0, t / 0.005) * (decaying ? std::exp(-t / 0.25) : 1.0);
    samples[from + i] += static_cast<float>(level * envelope * value);
  }
}

TEST(SongAnalysisTest, AHeldNoteWithVibratoIsOneOnsetAndEachPluckedNoteIsOne) {
  std::vector<float> samples(static_cast<std::size_t>(16 * kRate), 0.0f);
  AddTone(samples, 2.0, 6.0, 196.0, 0.03, 0.2, false);  // about half a semitone each way
  const std::vector<double> plucks{9.0, 9.5, 10.25, 10.75, 11.5, 12.0, 12.5, 13.25};
  const double pitches[] = {147.0, 165.0, 196.0, 220.0, 247.0, 220.0, 196.0, 165.0};
  for (std::size_t n = 0; n < plucks.size(); ++n) AddTone(samples, plucks[n], 0.5, pitches[n], 0.0, 0.2, true);

  const SongAnalysis analysis = AnalyseSong(samples, kRate);
  double attack = 0, held = 0;
  for (const Onset& onset : analysis.onsets) {
    if (std::abs(onset.time - 2.0) < 0.05) attack = std::max(attack, onset.strength);
    if (onset.time > 2.1 && onset.time < 7.9) held = std::max(held, onset.strength);
  }
  EXPECT_GT(attack, 0);
  EXPECT_LT(held, 0.2 * attack) << "the vibrato reads as new notes";
  for (const double pluck : plucks) {
    const auto near = std::ranges::find_if(analysis.onsets, [&](const Onset& onset) {
      return std::abs(onset.time - pluck) < 0.03 && onset.strength > 0.5 * attack;
    });
    EXPECT_NE(near, analysis.onsets.end()) << "no onset on the note at " << pluck << " s";
  }
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
