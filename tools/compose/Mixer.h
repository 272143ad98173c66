#pragma once
// Effects, mix and master: stems in, a finished stereo track out.
#include "Synth.h"

namespace compose {

struct MasterReport {
  double peakDb = 0.0;      // dBFS, sample peak
  double loudnessDb = 0.0;  // dBFS, gated RMS of both channels
};

// Mixes the stems into `out` (resized) and masters it to a common loudness under a peak ceiling.
MasterReport MixAndMaster(const Score& score, Stems& stems, Bus& out);

// Gated RMS over 400 ms blocks (quiet blocks ignored), in dBFS; the loudness all songs are matched on.
double GatedLoudnessDb(const Bus& bus, size_t from, size_t to);

}  // namespace compose
