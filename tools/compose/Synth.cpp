// Instruments. Each voice is a short loop over its own samples that adds into a stem; the stems are mixed
// and mastered afterwards (Mixer.cpp).
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Rng.h"

namespace compose {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDt = 1.0f / kSampleRate;

// Sine of a phase in cycles; a corrected parabola is plenty for synth tones and far cheaper than std::sin.
inline float FastSin(float phase) {
  float p = phase - std::floor(phase + 0.5f);
  float x = p * 2.0f * kPi;
  float y = (4.0f / kPi) * x - (4.0f / (kPi * kPi)) * x * std::fabs(x);
  return 0.225f * (y * std::fabs(y) - y) + y;
}

// exp() for envelopes: 2^x split into integer and fraction, the fraction by a polynomial (about 1e-5 error).
inline float FastExp(float x) {
  x = std::max(x, -80.0f);
  const float y = x * 1.44269504f;
  const float fi = std::floor(y);
  const float f = y - fi;
  const float p = 1.0f + f * (0.69314718f + f * (0.24022650f + f * (0.05550411f + f * (0.00961813f + f * 0.00133336f))));
  int32_t bits;
  std::memcpy(&bits, &p, sizeof bits);
  bits += static_cast<int32_t>(fi) << 23;
  float out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}

// Soft saturation; a Pade form that meets +-1 at +-3 with zero slope.
inline float FastTanh(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Band-limited step correction for saw and pulse waves.
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct Saw {
  float phase = 0.0f;
  float Next(float freq) {
    const float dt = freq * kDt;
    float v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    phase += dt;
    if (phase >= 1.0f) phase -= 1.0f;
    return v;
  }
};

// Zero-delay state-variable filter; coefficients are refreshed by the caller at control rate.
struct Svf {
  float g = 0, k = 1.4f, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
  float low = 0, band = 0;
  void Set(float cutoff, float q) {
    cutoff = std::clamp(cutoff, 20.0f, 18000.0f);
    g = std::tan(kPi * cutoff * kDt);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void Step(float v0) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
  }
};

// One-pole high-pass, for noise colouring.
struct HighPass {
  float a = 0, x1 = 0, y1 = 0;
  explicit HighPass(float cutoff) { a = 1.0f / (1.0f + 2.0f * kPi * cutoff * kDt); }
  float Step(float x) {
    y1 = a * (y1 + x - x1);
    x1 = x;
    return y1;
  }
};

float MidiFreq(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

struct Voice {
  size_t begin = 0, end = 0;  // frames
  float gl = 0.7f, gr = 0.7f;
};

// Clips a voice of `seconds` starting at `time` to the bus; pan -1 left .. 1 right, equal power.
Voice Place(const Bus& bus, double time, double seconds, float pan, float gain) {
  Voice v;
  const double start = std::max(0.0, time);
  v.begin = static_cast<size_t>(start * kSampleRate);
  v.end = std::min(bus.Frames(), static_cast<size_t>((time + seconds) * kSampleRate));
  const float angle = (pan + 1.0f) * 0.25f * kPi;
  v.gl = std::cos(angle) * gain;
  v.gr = std::sin(angle) * gain;
  return v;
}

// Attack, then full level until `hold`, then an exponential release.
inline float Gate(float t, float attack, float hold, float release) {
  if (t < attack) return t / attack;
  if (t < hold) return 1.0f;
  return FastExp(-(t - hold) / release);
}

void Kick(Bus& bus, const DrumHit& hit, Style style, Noise& noise) {
  const float decay = style == Style::Lofi ? 0.22f : style == Style::Edm ? 0.32f : 0.26f;
  Voice v = Place(bus, hit.time, decay * 5, 0.0f, hit.velocity);
  float phase = 0.0f;
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    const float freq = 46.0f + 120.0f * FastExp(-t / 0.03f);
    phase += freq * kDt;
    float s = FastSin(phase) * FastExp(-t / decay) + noise.Next() * 0.35f * FastExp(-t / 0.003f);
    s = FastTanh(1.6f * s);
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void Impact(Bus& bus, const DrumHit& hit, Noise& noise) {
  Voice v = Place(bus, hit.time, 2.0, 0.0f, hit.velocity * 0.8f);
  float phase = 0.0f;
  HighPass hp(200.0f);
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    phase += (32.0f + 60.0f * FastExp(-t / 0.08f)) * kDt;
    const float s = FastSin(phase) * FastExp(-t / 0.6f) + hp.Step(noise.Next()) * 0.5f * FastExp(-t / 0.25f);
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void NoiseHit(Bus& bus, const DrumHit& hit, Noise& noise, float cutoff, float decay, float tone, float toneDecay,
              float pan, float gain) {
  Voice v = Place(bus, hit.time, decay * 6 + 0.01, pan, hit.velocity * gain);
  HighPass hp1(cutoff), hp2(cutoff);
  float phase = 0.0f;
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    float s = hp2.Step(hp1.Step(noise.Next())) * FastExp(-t / decay);
    if (tone > 0.0f) {
      phase += tone * kDt;
      s += 0.8f * FastSin(phase) * FastExp(-t / toneDecay);
    }
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void Clap(Bus& bus, const DrumHit& hit, Noise& noise) {
  Voice v = Place(bus, hit.time, 0.6, 0.1f, hit.velocity * 0.9f);
  Svf bp;
  bp.Set(1300.0f, 1.2f);
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    // three quick bursts, as several hands never clap at once
    float env = FastExp(-t / 0.08f);
    for (float burst : {0.0f, 0.011f, 0.022f}) {
      if (t >= burst) env += 0.8f * FastExp(-(t - burst) / 0.006f);
    }
    bp.Step(noise.Next());
    const float s = bp.band * env * 1.6f;
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void Tom(Bus& bus, const DrumHit& hit, float base, float pan) {
  Voice v = Place(bus, hit.time, 0.8, pan, hit.velocity * 0.9f);
  float phase = 0.0f;
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    phase += base * (1.0f + 0.6f * FastExp(-t / 0.04f)) * kDt;
    const float s = FastSin(phase) * FastExp(-t / 0.18f);
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void RenderDrum(Bus& bus, const DrumHit& hit, Style style, Noise& noise) {
  const bool lofi = style == Style::Lofi;
  switch (hit.drum) {
    case Drum::Kick:
      Kick(bus, hit, style, noise);
      break;
    case Drum::Snare:
      NoiseHit(bus, hit, noise, lofi ? 900.0f : 1400.0f, lofi ? 0.06f : 0.07f, 190.0f, 0.05f, 0.05f, 0.95f);
      break;
    case Drum::Clap:
      Clap(bus, hit, noise);
      break;
    case Drum::HatClosed:
      NoiseHit(bus, hit, noise, 7000.0f, lofi ? 0.022f : 0.03f, 0.0f, 0.0f, 0.3f, 0.5f);
      break;
    case Drum::HatOpen:
      NoiseHit(bus, hit, noise, 6500.0f, 0.16f, 0.0f, 0.0f, -0.3f, 0.35f);
      break;
    case Drum::Crash:
      NoiseHit(bus, hit, noise, 4500.0f, 0.9f, 0.0f, 0.0f, -0.2f, 0.35f);
      break;
    case Drum::TomHigh:
      Tom(bus, hit, 180.0f, 0.3f);
      break;
    case Drum::TomLow:
      Tom(bus, hit, 110.0f, -0.3f);
      break;
    case Drum::Rim:
      NoiseHit(bus, hit, noise, 2500.0f, 0.02f, 900.0f, 0.015f, 0.2f, 0.6f);
      break;
    case Drum::Impact:
      Impact(bus, hit, noise);
      break;
  }
}

void RenderBass(Bus& bus, const Note& note, Style style) {
  const float freq = MidiFreq(note.midi);
  const float release = style == Style::Lofi ? 0.12f : 0.04f;
  Voice v = Place(bus, note.time, note.length + release * 5, 0.0f, note.velocity);
  Saw a, b;
  Svf lp;
  float sub = 0.0f;
  const float hold = static_cast<float>(note.length);
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    if (((n - v.begin) & 15) == 0) {
      const float cutoff = style == Style::Edm ? 500.0f + 900.0f * FastExp(-t / 0.08f)
                           : style == Style::Rock ? 700.0f + 1500.0f * FastExp(-t / 0.1f)
                                                  : 350.0f + 1400.0f * FastExp(-t / 0.06f);
      lp.Set(cutoff, 0.9f);
    }
    sub += freq * kDt;
    float s = 0.0f;
    switch (style) {
      case Style::Lofi:
        s = FastSin(sub) + 0.25f * FastSin(2.0f * sub);
        s = FastTanh(1.3f * s) * FastExp(-t / 0.9f);
        break;
      case Style::Edm:
        lp.Step(0.5f * (a.Next(freq * 1.004f) + b.Next(freq * 0.996f)));
        s = 0.8f * FastSin(sub) + 0.7f * lp.low;
        break;
      case Style::Rock:
        lp.Step(FastTanh(2.5f * a.Next(freq)));
        s = 0.5f * FastSin(sub) + 0.8f * lp.low;
        break;
      case Style::Pop:
        lp.Step(a.Next(freq));
        s = 0.6f * FastSin(sub) + 0.9f * lp.low;
        break;
    }
    s *= Gate(t, 0.004f, hold, release);
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void RenderChordTone(Bus& bus, const Note& note, Style style, float pan) {
  const float freq = MidiFreq(note.midi);
  const float hold = static_cast<float>(note.length);
  switch (style) {
    case Style::Pop: {  // piano: decaying harmonics, higher ones fade first
      Voice v = Place(bus, note.time, note.length + 0.8, pan, note.velocity * 0.3f);
      float phase = 0.0f;
      float level[5], fall[5];
      for (int h = 0; h < 5; ++h) {
        level[h] = 1.0f / (h + 1);
        fall[h] = std::exp(-(0.8f + 1.1f * (h + 1)) * kDt);
      }
      for (size_t n = v.begin; n < v.end; ++n) {
        const float t = (n - v.begin) * kDt;
        phase += freq * kDt;
        float s = 0.0f;
        for (int h = 0; h < 5; ++h) {
          s += FastSin(phase * (h + 1) * (1.0f + 0.0004f * (h + 1) * (h + 1))) * level[h];
          level[h] *= fall[h];
        }
        s *= Gate(t, 0.002f, hold, 0.12f);
        bus.l[n] += s * v.gl;
        bus.r[n] += s * v.gr;
      }
      break;
    }
    case Style::Edm: {  // detuned saw pad, or plucky stabs when short
      const bool stab = note.length < 0.4;
      Voice v = Place(bus, note.time, note.length + 1.0, 0.0f, note.velocity * (stab ? 0.2f : 0.14f));
      Saw s1, s2, s3;
      s2.phase = 0.33f;
      s3.phase = 0.66f;
      Svf lpL, lpR;
      for (size_t n = v.begin; n < v.end; ++n) {
        const float t = (n - v.begin) * kDt;
        if (((n - v.begin) & 15) == 0) {
          const float cutoff = stab ? 1200.0f + 5000.0f * FastExp(-t / 0.09f) : 2200.0f + 400.0f * std::sin(t);
          lpL.Set(cutoff, 0.8f);
          lpR.Set(cutoff * 1.05f, 0.8f);
        }
        const float a = s1.Next(freq * 0.995f), b = s2.Next(freq), c = s3.Next(freq * 1.005f);
        lpL.Step(a + 0.7f * b);
        lpR.Step(c + 0.7f * b);
        const float env = Gate(t, stab ? 0.003f : 0.06f, hold, stab ? 0.08f : 0.25f);
        bus.l[n] += lpL.low * env * v.gl;
        bus.r[n] += lpR.low * env * v.gr;
      }
      break;
    }
    case Style::Lofi: {  // electric piano: FM with a fading index and a slow tremolo
      Voice v = Place(bus, note.time, note.length + 0.6, pan, note.velocity * 0.28f);
      float pc = 0.0f, pm = 0.0f;
      for (size_t n = v.begin; n < v.end; ++n) {
        const float t = (n - v.begin) * kDt;
        pm += freq * kDt;
        const float index = 0.25f + 0.5f * FastExp(-t / 0.25f);
        pc += freq * kDt;
        float s = FastSin(pc + index * FastSin(pm)) * FastExp(-t / 2.5f);
        s *= (1.0f + 0.12f * FastSin(t * 4.5f)) * Gate(t, 0.004f, hold, 0.15f);
        bus.l[n] += s * v.gl;
        bus.r[n] += s * v.gr;
      }
      break;
    }
    case Style::Rock: {  // overdriven guitar chord
      Voice v = Place(bus, note.time, note.length + 0.3, pan, note.velocity * 0.16f);
      Saw a, b;
      Svf lp;
      lp.Set(2600.0f, 0.7f);
      for (size_t n = v.begin; n < v.end; ++n) {
        const float t = (n - v.begin) * kDt;
        lp.Step(FastTanh(3.5f * (a.Next(freq) + 0.5f * b.Next(freq * 1.003f))));
        const float s = lp.low * Gate(t, 0.003f, hold, 0.08f) * (0.7f + 0.3f * FastExp(-t / 0.3f));
        bus.l[n] += s * v.gl;
        bus.r[n] += s * v.gr;
      }
      break;
    }
  }
}

void RenderLead(Bus& bus, const Note& note, Style style) {
  const float freq = MidiFreq(note.midi);
  const float hold = static_cast<float>(note.length);
  const float release = style == Style::Lofi ? 0.3f : 0.07f;
  Voice v = Place(bus, note.time, note.length + release * 6, 0.0f, note.velocity * 0.5f);
  Saw a, b, c;
  b.phase = 0.5f;
  c.phase = 0.25f;
  Svf lp;
  float pc = 0.0f, pm = 0.0f;
  Noise noise(static_cast<uint32_t>(note.midi) * 7919u + 1u);
  HighPass pick(2500.0f);
  for (size_t n = v.begin; n < v.end; ++n) {
    const float t = (n - v.begin) * kDt;
    // vibrato only on held notes, after the attack
    const float vib = 1.0f + (t > 0.25f ? 0.004f * FastSin(t * 5.5f) : 0.0f);
    const float f = freq * vib;
    if (((n - v.begin) & 15) == 0) {
      const float cutoff = style == Style::Edm ? 2200.0f + 7000.0f * FastExp(-t / 0.1f)
                                               : 1500.0f + 5000.0f * FastExp(-t / 0.07f);
      lp.Set(cutoff, 1.0f);
    }
    float s = 0.0f;
    switch (style) {
      case Style::Pop:  // pulse from two saws
        lp.Step(a.Next(f) - b.Next(f));
        s = lp.low * 0.8f;
        break;
      case Style::Edm:
        lp.Step(0.6f * (a.Next(f * 0.996f) + b.Next(f * 1.004f)) + 0.5f * c.Next(f * 0.5f));
        s = lp.low;
        break;
      case Style::Lofi: {  // mallet: bright FM strike that mellows
        pm += 3.5f * f * kDt;
        pc += f * kDt;
        s = FastSin(pc + 1.4f * FastExp(-t / 0.05f) * FastSin(pm)) * FastExp(-t / 0.9f) * 1.2f;
        break;
      }
      case Style::Rock:
        lp.Step(FastTanh(4.0f * a.Next(f)));
        s = lp.low * 0.7f;
        break;
    }
    s *= Gate(t, 0.003f, hold, release);
    // a short bright pick at the start, so every note speaks even over a busy mix
    if (t < 0.03f) s += 0.5f * pick.Step(noise.Next()) * FastExp(-t / 0.006f);
    bus.l[n] += s * v.gl;
    bus.r[n] += s * v.gr;
  }
}

void RenderRiser(Bus& bus, const Riser& riser, Noise& noise) {
  Voice v = Place(bus, riser.start, riser.end - riser.start, 0.0f, 0.35f);
  Svf bl, br;
  const float span = static_cast<float>(riser.end - riser.start);
  for (size_t n = v.begin; n < v.end; ++n) {
    const float x = (n - v.begin) * kDt / span;
    if (((n - v.begin) & 15) == 0) {
      bl.Set(300.0f * std::pow(30.0f, x), 2.0f);
      br.Set(320.0f * std::pow(30.0f, x), 2.0f);
    }
    bl.Step(noise.Next());
    br.Step(noise.Next());
    const float env = x * x;
    bus.l[n] += bl.band * env * v.gl;
    bus.r[n] += br.band * env * v.gr;
  }
}

// Most notes and hits recur many times in a song; each distinct voice is rendered once at unit gain and
// mixed in wherever it plays.
class VoiceCache {
 public:
  template <class Render>
  void Play(Bus& bus, const std::string& key, double time, float pan, float gain, double maxSeconds, Render render) {
    auto [it, fresh] = voices_.try_emplace(key);
    Bus& voice = it->second;
    if (fresh) {
      voice.Resize(static_cast<size_t>(maxSeconds * kSampleRate));
      render(voice);
      size_t used = voice.Frames();
      while (used > 0 && std::fabs(voice.l[used - 1]) < 1e-6f && std::fabs(voice.r[used - 1]) < 1e-6f) --used;
      voice.l.resize(used);
      voice.r.resize(used);
    }
    const size_t begin = static_cast<size_t>(std::max(0.0, time) * kSampleRate);
    const size_t count = begin < bus.Frames() ? std::min(voice.Frames(), bus.Frames() - begin) : 0;
    // the voice was rendered centred (0.707 per side); re-pan with equal power
    const float angle = (pan + 1.0f) * 0.25f * kPi;
    const float gl = std::cos(angle) * gain * 1.41421356f, gr = std::sin(angle) * gain * 1.41421356f;
    float* l = bus.l.data() + begin;
    float* r = bus.r.data() + begin;
    for (size_t i = 0; i < count; ++i) {
      l[i] += voice.l[i] * gl;
      r[i] += voice.r[i] * gr;
    }
  }

 private:
  std::unordered_map<std::string, Bus> voices_;
};

std::string NoteKey(char kind, const Note& note, int variant = 0) {
  return std::string(1, kind) + std::to_string(note.midi) + ":" + std::to_string(std::lround(note.length * 1000.0)) +
         ":" + std::to_string(variant);
}

}  // namespace

void RenderStems(const Score& score, uint64_t seed, Stems& stems) {
  const size_t frames = static_cast<size_t>(score.length * kSampleRate);
  for (Bus* bus : {&stems.drums, &stems.bass, &stems.chords, &stems.lead}) bus->Resize(frames);
  Noise noise(static_cast<uint32_t>(seed * 2654435761u) | 1u);
  VoiceCache cache;
  int variant = 0;
  for (const DrumHit& hit : score.drums) {
    // a few takes of each noisy drum keep repeats from sounding stamped
    const std::string key = "d" + std::to_string(static_cast<int>(hit.drum)) + ":" + std::to_string(variant++ % 4);
    cache.Play(stems.drums, key, hit.time, 0.0f, hit.velocity, 6.0, [&](Bus& voice) {
      RenderDrum(voice, DrumHit{.time = 0.0, .drum = hit.drum, .velocity = 1.0f}, score.style, noise);
    });
  }
  for (const Riser& riser : score.risers) RenderRiser(stems.drums, riser, noise);
  for (const Note& note : score.bass) {
    cache.Play(stems.bass, NoteKey('b', note), note.time, 0.0f, note.velocity, note.length + 1.0, [&](Bus& voice) {
      RenderBass(voice, Note{.time = 0.0, .length = note.length, .midi = note.midi, .velocity = 1.0f}, score.style);
    });
  }
  int tone = 0;
  for (const Note& note : score.chords) {
    // spread the chord tones across the stereo field
    const float pan = 0.35f * static_cast<float>((tone++ % 3) - 1);
    cache.Play(stems.chords, NoteKey('c', note), note.time, pan, note.velocity, note.length + 1.2, [&](Bus& voice) {
      RenderChordTone(voice, Note{.time = 0.0, .length = note.length, .midi = note.midi, .velocity = 1.0f},
                      score.style, 0.0f);
    });
  }
  for (const Note& note : score.lead) {
    cache.Play(stems.lead, NoteKey('l', note), note.time, 0.0f, note.velocity, note.length + 2.0, [&](Bus& voice) {
      RenderLead(voice, Note{.time = 0.0, .length = note.length, .midi = note.midi, .velocity = 1.0f}, score.style);
    });
  }
}

}  // namespace compose
