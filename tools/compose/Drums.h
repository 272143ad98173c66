#pragma once
// The drum kits: one hit rendered at unit velocity into a voice, centred (the caller places it).
#include "Rng.h"
#include "Score.h"
#include "Synth.h"

namespace compose {

void RenderDrum(Bus& voice, Drum drum, Kit kit, Noise& noise);
// Where each drum stands in the stereo field, -1 left .. 1 right.
float DrumPan(Drum drum);
// A noise sweep rising into a drop, written straight onto the bus.
void RenderRiser(Bus& bus, const Riser& riser, Noise& noise);

}  // namespace compose
