#pragma once
// The master bus's tone and width: the song's own air, then floors that every mix keeps, so that no
// instrument set can come out dull (2-6 kHz buried under the mids) or narrow (side buried under mid).
#include "Synth.h"

namespace compose {

// Above the delivered figures' limits (-8 dB and -10 dB): the encoder narrows and darkens a little, and these
// filter-bank estimates read the presence band a little higher than a spectrum does.
constexpr double kPresenceFloorDb = -5.5;  // 2-6 kHz against 250 Hz-2 kHz
constexpr double kSideFloorDb = -8.3;      // side (L-R)/2 against mid (L+R)/2

// Cuts rumble and DC, lifts the presence by `airDb` and then as far as the floor needs, and widens the
// side between the bass and the top as far as its floor needs (the bass itself stays centred).
void ShapeMasterBus(Bus& bus, double airDb);

}  // namespace compose
