// Drums built as a drummer hears them: a kick is a falling pitch with a beater click, a snare is a tuned
// head with wires buzzing under it, cymbals are clusters of detuned square waves through a bright filter.
#include "Drums.h"

#include <array>

#include "Dsp.h"

namespace compose {
namespace {

// Tune fills these by position, so a new or moved field shifts the meaning of every row there.
// Decays and the sweep are time constants in seconds, the time to fall to about 37%; kickFrom,
// kickTo, snareTone and the two colours are in Hz; click, wires and drive are plain gains.
struct Tuning {
  float kickFrom, kickTo, kickSweep, kickDecay, kickClick, kickDrive;
  float snareTone, snareToneDecay, snareWires, snareDecay, snareColour;
  float hatColour, hatDecay, tone;  // tone: low-pass over the whole kit, in Hz
};

Tuning Tune(Kit kit) {
  switch (kit) {
    case Kit::Punchy:  // tight four-on-the-floor kick, crisp snare
      return {190, 50, 0.028f, 0.28f, 0.55f, 1.8f, 200, 0.06f, 0.9f, 0.14f, 5200, 9000, 0.035f, 18000};
    case Kit::Electro:  // a deep driven kick, a bright snappy snare
      return {175, 46, 0.04f, 0.3f, 0.5f, 1.5f, 230, 0.05f, 1.0f, 0.11f, 6500, 10000, 0.03f, 18000};
    case Kit::Round:  // a studio pop kit
      return {150, 56, 0.035f, 0.24f, 0.45f, 1.3f, 185, 0.08f, 0.8f, 0.17f, 4200, 8000, 0.045f, 16000};
    case Kit::Dusty:  // a sampled-off-vinyl kit: soft, short, dark
      return {120, 52, 0.03f, 0.2f, 0.25f, 1.6f, 170, 0.07f, 0.6f, 0.12f, 3000, 6500, 0.03f, 7000};
    case Kit::Live:  // a rock kit in a room: a deep snare, the room doing the rest
      return {170, 58, 0.03f, 0.26f, 0.6f, 1.3f, 175, 0.09f, 1.0f, 0.12f, 3800, 7000, 0.05f, 17000};
  }
  return Tune(Kit::Round);
}

// Mono into both sides of a centred voice.
inline void Put(Bus& voice, size_t n, float s) {
  voice.l[n] += 0.7071f * s;
  voice.r[n] += 0.7071f * s;
}

// Cuts a hit to the voice it is given: a voice shorter than the hit truncates it, and the loops
// never write past the end.
size_t Frames(const Bus& voice, double seconds) {
  return std::min(voice.Frames(), static_cast<size_t>(seconds * kSampleRate));
}

void Kick(Bus& voice, const Tuning& k, Noise& noise) {
  float phase = 0.0f;
  HighPass click(1800.0f);
  // Six time constants bring the body to e^-6, about 0.25% of its start, so little is lost by
  // stopping there. The punchy kit's 0.28 s gives 1.68 s.
  for (size_t n = 0, end = Frames(voice, k.kickDecay * 6); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    // For the punchy kit this is 190 Hz at the start, 50 + 140 * 0.368 or about 101.5 Hz after 28
    // ms, then it settles on 50.
    const float freq = k.kickTo + (k.kickFrom - k.kickTo) * FastExp(-t / k.kickSweep);
    // The pitch moves, so the phase is summed step by step; a plain freq * t would bend it
    // wrongly. FastSin takes cycles and wraps them itself.
    phase += freq * kDt;
    const float body = FastSin(phase) * std::min(1.0f, t / 0.0008f) * FastExp(-t / k.kickDecay);
    const float beater = click.Step(noise.Next()) * k.kickClick * FastExp(-t / 0.004f);
    Put(voice, n, FastTanh(k.kickDrive * body) + beater);
  }
}

void Snare(Bus& voice, const Tuning& k, Noise& noise) {
  float p1 = 0.0f, p2 = 0.0f;
  Svf wires;
  wires.Set(k.snareColour, 0.6f);
  HighPass hp(600.0f);
  for (size_t n = 0, end = Frames(voice, k.snareDecay * 6 + 0.05); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    // Starts 35% sharp: the round kit's head falls from about 250 Hz to 185.
    const float drop = 1.0f + 0.35f * FastExp(-t / 0.012f);  // the head's pitch falls as it settles
    p1 += k.snareTone * drop * kDt;
    p2 += k.snareTone * 1.59f * drop * kDt;
    const float head = (FastSin(p1) + 0.6f * FastSin(p2)) * FastExp(-t / k.snareToneDecay);
    wires.Step(noise.Next());
    const float buzz = hp.Step(wires.band + 0.3f * wires.High(noise.Next())) * FastExp(-t / k.snareDecay);
    const float attack = std::min(1.0f, t / 0.0005f);
    Put(voice, n, attack * (0.55f * head + k.snareWires * 0.9f * buzz));
  }
}

void Clap(Bus& voice, const Tuning& k, Noise& noise) {
  Svf bp;
  bp.Set(0.3f * k.snareColour + 700.0f, 1.1f);
  for (size_t n = 0, end = Frames(voice, 0.6); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    // three quick bursts, as several hands never clap at once
    float env = FastExp(-t / 0.09f);
    // Each burst jumps in at its time and dies with a 6 ms constant, over a 90 ms tail. At 10 ms
    // that is 0.89 of tail, 0.15 left of the first burst and 0.8 of the second, about 1.85.
    for (float burst : {0.0f, 0.010f, 0.021f}) {
      if (t >= burst) env += 0.8f * FastExp(-(t - burst) / 0.006f);
    }
    bp.Step(noise.Next());
    Put(voice, n, bp.band * env * 1.3f);
  }
}

// A cymbal: six square waves at inharmonic ratios, mixed with noise, through a high band.
void Metal(Bus& voice, const Tuning& k, Noise& noise, float decay, float gain) {
  constexpr std::array<float, 6> kRatios{2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
  std::array<float, 6> phase{};
  Svf band;
  band.Set(k.hatColour, 0.9f);
  HighPass hp(0.7f * k.hatColour);
  for (size_t n = 0, end = Frames(voice, decay * 7 + 0.01); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    float metal = 0.0f;
    for (size_t i = 0; i < kRatios.size(); ++i) {
      phase[i] += 101.0f * kRatios[i] * kDt;
      // The square below compares the phase with 0.5, so here it must be kept between 0 and 1.
      phase[i] -= std::floor(phase[i]);
      metal += phase[i] < 0.5f ? 1.0f : -1.0f;
    }
    band.Step(0.12f * metal + 0.8f * noise.Next());
    const float env = std::min(1.0f, t / 0.0006f) * FastExp(-t / decay);
    Put(voice, n, gain * hp.Step(band.band) * env);
  }
}

void Tom(Bus& voice, float base, Noise& noise) {
  float phase = 0.0f;
  HighPass skin(900.0f);
  for (size_t n = 0, end = Frames(voice, 0.9); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    // Starts half as high again and settles: the high tom falls from 277.5 to 185 Hz. No kit
    // tuning reaches this function; only the tone filter in RenderDrum tells the kits' toms apart.
    phase += base * (1.0f + 0.5f * FastExp(-t / 0.05f)) * kDt;
    Put(voice, n, FastSin(phase) * FastExp(-t / 0.2f) + 0.25f * skin.Step(noise.Next()) * FastExp(-t / 0.01f));
  }
}

void Rim(Bus& voice, Noise& noise) {
  float phase = 0.0f;
  HighPass hp(2000.0f);
  for (size_t n = 0, end = Frames(voice, 0.12); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    phase += 1650.0f * kDt;
    Put(voice, n, (0.8f * FastSin(phase) + 0.6f * hp.Step(noise.Next())) * FastExp(-t / 0.012f));
  }
}

void Impact(Bus& voice, Noise& noise) {
  float phase = 0.0f;
  HighPass hp(200.0f);
  for (size_t n = 0, end = Frames(voice, 2.0); n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    phase += (32.0f + 60.0f * FastExp(-t / 0.08f)) * kDt;
    Put(voice, n, 0.8f * (FastSin(phase) * FastExp(-t / 0.6f) + hp.Step(noise.Next()) * 0.5f * FastExp(-t / 0.25f)));
  }
}

}  // namespace

float DrumPan(Drum drum) {
  switch (drum) {
    case Drum::HatClosed:
      return 0.45f;
    case Drum::HatOpen:
      return -0.45f;
    case Drum::Crash:
      return -0.5f;
    case Drum::TomHigh:
      return 0.4f;
    case Drum::TomLow:
      return -0.4f;
    case Drum::Rim:
      return 0.25f;
    case Drum::Clap:
      return 0.1f;
    default:
      return 0.0f;
  }
}

void RenderDrum(Bus& voice, Drum drum, Kit kit, Noise& noise) {
  const Tuning k = Tune(kit);
  switch (drum) {
    case Drum::Kick:
      Kick(voice, k, noise);
      break;
    case Drum::Snare:
      Snare(voice, k, noise);
      break;
    case Drum::Clap:
      Clap(voice, k, noise);
      break;
    case Drum::HatClosed:
      Metal(voice, k, noise, k.hatDecay, 0.7f);
      break;
    // The open hat and the crash use fixed decays; inside Metal they take only hatColour from the
    // kit, and hatDecay shapes the closed hat alone.
    case Drum::HatOpen:
      Metal(voice, k, noise, 0.18f, 0.5f);
      break;
    case Drum::Crash:
      Metal(voice, k, noise, 0.9f, 0.45f);
      break;
    case Drum::TomHigh:
      Tom(voice, 185.0f, noise);
      break;
    case Drum::TomLow:
      Tom(voice, 112.0f, noise);
      break;
    case Drum::Rim:
      Rim(voice, noise);
      break;
    case Drum::Impact:
      Impact(voice, noise);
      break;
  }
  // Of the kits above, Round at 16000 and Dusty at 7000 pass this test; Live sits exactly on 17000
  // and is left alone. The filter runs over the whole voice, so the voice should hold nothing but
  // this hit.
  if (k.tone < 17000.0f) {
    for (std::vector<float>* side : {&voice.l, &voice.r}) {
      // Two one-pole stages make the slope 12 dB an octave. They are built anew for each side, so
      // no left-hand state leaks into the right.
      LowPass a(k.tone), b(k.tone);
      for (float& x : *side) x = b.Step(a.Step(x));
    }
  }
}

void RenderRiser(Bus& bus, const Riser& riser, Noise& noise) {
  const size_t begin = static_cast<size_t>(std::max(0.0, riser.start) * kSampleRate);
  const size_t end = std::min(bus.Frames(), static_cast<size_t>(riser.end * kSampleRate));
  Svf bl, br;
  const float span = static_cast<float>(riser.end - riser.start);
  for (size_t n = begin; n < end; ++n) {
    const float x = static_cast<float>(n - begin) * kDt / span;
    // Sixteen samples between updates spare pow and tan; the first pass always sets the filters,
    // as an Svf without Set outputs nothing. The left cutoff climbs evenly in pitch from 300 to
    // 9000 Hz, passing 1643 Hz halfway.
    if (((n - begin) & 15) == 0) {
      bl.Set(300.0f * std::pow(30.0f, x), 2.0f);
      br.Set(320.0f * std::pow(30.0f, x), 2.0f);
    }
    bl.Step(noise.Next());
    br.Step(noise.Next());
    const float env = 0.12f * x * x;
    bus.l[n] += bl.band * env;
    bus.r[n] += br.band * env;
  }
}

}  // namespace compose
