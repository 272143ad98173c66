#pragma once
// The mix: stems through their sends (a room and an echo), a master bus EQ, then the master stage.
#include "Master.h"
#include "Synth.h"

namespace compose {

// Mixes the stems into `out` (resized) and masters it.
MasterReport MixAndMaster(const Score& score, Stems& stems, Bus& out);

}  // namespace compose
