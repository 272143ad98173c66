#pragma once
// The master stage: a finished mix brought to broadcast loudness under a true-peak ceiling.
#include "Synth.h"

namespace compose {

constexpr double kTargetLufs = -14.0;
// What a player may hear at most, decoded.
constexpr double kDeliveryCeilingDbtp = -1.0;

struct MasterReport {
  double lufs = 0.0;  // integrated, EBU R128
};

// Normalises `mix` in place to the target integrated loudness (ITU-R BS.1770: K-weighted, 400 ms blocks,
// absolute and relative gates), limiting its true peaks (four times oversampled) to `ceilingDbtp`.
MasterReport Master(Bus& mix, double ceilingDbtp);

// The loudest true peak of a bus, in dBTP.
double TruePeakDb(const Bus& bus);

}  // namespace compose
