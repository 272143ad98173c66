#pragma once
// The pitched instruments: one note rendered at unit velocity into a voice buffer, centred (the caller
// places it). A note sounds for `length` seconds and then rings out into the rest of the buffer.
#include <cstdint>

#include "Recipe.h"
#include "Synth.h"

namespace compose {

void RenderBass(Bus& voice, double length, int midi, BassVoice kind);
void RenderChordTone(Bus& voice, double length, int midi, ChordVoice kind);
void RenderLead(Bus& voice, double length, int midi, LeadVoice kind);

}  // namespace compose
