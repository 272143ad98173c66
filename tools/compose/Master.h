#pragma once
// The master stage: a finished mix brought to broadcast loudness under a true-peak ceiling.
#include <vector>

#include "Synth.h"

namespace compose {

constexpr double kTargetLufs = -14.0;
// Under the -1 dBTP delivery ceiling, with room for the Ogg encoder's overshoot.
constexpr double kCeilingDbtp = -2.0;

struct MasterReport {
  double lufs = 0.0;        // integrated, EBU R128
  double truePeakDb = 0.0;  // dBTP, before encoding
};

// Integrated loudness (ITU-R BS.1770: K-weighted, 400 ms blocks, absolute and relative gates), in LUFS.
double IntegratedLufs(const Bus& bus);
// The larger of each frame's two channels at four times the rate, so peaks between samples count.
std::vector<float> TruePeaks(const Bus& bus);

// Normalises `mix` in place to the target loudness, limiting its true peaks to the ceiling.
MasterReport Master(Bus& mix);

}  // namespace compose
