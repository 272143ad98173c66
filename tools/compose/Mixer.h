#pragma once
// The mix: stems through their sends (a room and an echo) onto the master bus, shaped there; the master
// stage (Master.h) comes after.
#include "Synth.h"

namespace compose {

// Mixes the stems into `out` (resized).
void Mix(const Score& score, const Stems& stems, Bus& out);

}  // namespace compose
