// Instruments that move: every voice has an amplitude envelope and most a filter envelope, the wide ones
// are detuned between the sides, and held lead notes grow a vibrato once the attack has spoken.
#include "Instruments.h"

#include <array>

#include "Dsp.h"
#include "Rng.h"

namespace compose {
namespace {

// Pitch wobble for held notes: nothing through the attack, then fading in.
inline float Vibrato(float t, float depth, float rate) {
  // Returns a factor for the frequency. It is exactly 1 until 0.18 s, and the sine then starts
  // from zero, so the pitch does not jump.
  if (t < 0.18f) return 1.0f;
  // Full depth comes 0.35 s later, at 0.53 s; a depth of 0.005 is then about 9 cents either way.
  // Shorter notes never reach it.
  const float in = std::min(1.0f, (t - 0.18f) / 0.35f);
  return 1.0f + depth * in * FastSin(rate * (t - 0.18f));
}

inline void Put(Bus& voice, size_t n, float l, float r) {
  voice.l[n] += l;
  voice.r[n] += r;
}

// The control rate: filters are retuned every 16 samples.
inline bool Control(size_t n) { return (n & 15) == 0; }

}  // namespace

// length is the held time in seconds; the release rings on past it for six time constants, so the
// voice needs room for both or the tail is cut. A held second of Round takes 1.72 s, of the others
// 1.3 s.
void RenderBass(Bus& voice, double length, int midi, BassVoice kind) {
  const float freq = MidiFreq(static_cast<float>(midi));
  const float hold = static_cast<float>(length);
  const float release = kind == BassVoice::Round ? 0.12f : 0.05f;
  Saw a, b;
  Svf lp;
  float sub = 0.0f;
  const size_t end = std::min(voice.Frames(), static_cast<size_t>((hold + release * 6) * kSampleRate));
  for (size_t n = 0; n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    sub += freq * kDt;
    float s = 0.0f;
    switch (kind) {
      case BassVoice::Sub:  // a pure low sine with a touch of grit to be heard on small speakers
        s = FastTanh(1.8f * (FastSin(sub) + 0.15f * FastSin(2.0f * sub))) * 0.85f;
        break;
      case BassVoice::Round:
        s = FastTanh(1.3f * (FastSin(sub) + 0.25f * FastSin(2.0f * sub))) * FastExp(-t / 0.9f);
        break;
      case BassVoice::Synth:
        // Frame 0 is a control frame, so the filter has coefficients before its first Step. The
        // cutoff drops from 2150 Hz towards 350 Hz.
        if (Control(n)) lp.Set(350.0f + 1800.0f * FastExp(-t / 0.07f), 1.1f);
        lp.Step(a.Next(freq));
        s = 0.6f * FastSin(sub) + 0.9f * lp.low;
        break;
      case BassVoice::Reese:  // two saws beating slowly against each other, the filter breathing with them
        if (Control(n)) lp.Set(450.0f + 900.0f * FastExp(-t / 0.08f) + 150.0f * FastSin(0.7f * t), 0.9f);
        // 0.6% up and down leaves the saws 1.2% apart: on a 55 Hz note they beat about 0.66 times
        // a second. The sine stays on the true pitch and holds the bottom steady.
        lp.Step(0.5f * (a.Next(freq * 1.006f) + b.Next(freq * 0.994f)));
        s = 0.8f * FastSin(sub) + 0.75f * lp.low;
        break;
      case BassVoice::Picked:
        if (Control(n)) lp.Set(700.0f + 1900.0f * FastExp(-t / 0.09f), 0.8f);
        lp.Step(FastTanh(2.5f * a.Next(freq)));
        s = 0.5f * FastSin(sub) + 0.8f * lp.low;
        break;
    }
    s *= Gate(t, 0.004f, hold, release) * 0.7071f;
    Put(voice, n, s, s);
  }
}

// Each kind picks its own tail beyond the held length, to give its release room to fade: the
// piano's 0.8 s is over six of its 0.12 s constants. Samples are added to the voice, so the notes
// of a chord can share one.
void RenderChordTone(Bus& voice, double length, int midi, ChordVoice kind) {
  const float freq = MidiFreq(static_cast<float>(midi));
  const float hold = static_cast<float>(length);
  const size_t frames = voice.Frames();
  switch (kind) {
    case ChordVoice::Piano: {  // decaying harmonics, higher ones fade first, a felt hammer at the start
      std::array<float, 6> level{}, fall{};
      // fall is a per-sample multiplier, which saves an exponential per harmonic in the loop.
      // After one second the first harmonic is at e^-1.6, 20% of its start, and the sixth at
      // e^-5.6, 0.4%.
      for (size_t h = 0; h < level.size(); ++h) {
        level[h] = 1.0f / static_cast<float>(h + 1);
        fall[h] = std::exp(-(0.8f + 0.8f * static_cast<float>(h + 1)) * kDt);
      }
      // Seeded from the note, so a pitch gets the same hammer noise each time it is played; the
      // unsigned product may wrap, which is well defined.
      Noise hammer(static_cast<uint32_t>(midi) * 2654435761u + 7u);
      HighPass felt(1500.0f);
      float phase = 0.0f;
      const size_t end = std::min(frames, static_cast<size_t>((hold + 0.8f) * kSampleRate));
      for (size_t n = 0; n < end; ++n) {
        const float t = static_cast<float>(n) * kDt;
        // Left to grow and not wrapped at 1: the stretched ratios below are not whole numbers, so
        // a wrap would make the partials jump.
        phase += freq * kDt;
        float s = 0.0f;
        for (size_t h = 0; h < level.size(); ++h) {
          const float k = static_cast<float>(h + 1);
          // Partials are stretched more the higher they are, as on stiff strings: the sixth sits
          // 1.44% sharp, about 25 cents.
          s += FastSin(phase * k * (1.0f + 0.0004f * k * k)) * level[h];
          level[h] *= fall[h];
        }
        s += 0.4f * felt.Step(hammer.Next()) * FastExp(-t / 0.004f);
        s *= Gate(t, 0.002f, hold, 0.12f) * 0.21f;
        Put(voice, n, s, s);
      }
      break;
    }
    case ChordVoice::EPiano: {  // FM tine with a fading index, panned by a slow tremolo
      float pc = 0.0f, pm = 0.0f;
      const size_t end = std::min(frames, static_cast<size_t>((hold + 0.6f) * kSampleRate));
      for (size_t n = 0; n < end; ++n) {
        const float t = static_cast<float>(n) * kDt;
        pm += freq * kDt;
        pc += freq * kDt;
        // The modulator runs at the note's own frequency, so the sidebands stay harmonic. The
        // index is in cycles, as FastSin's phase is, and falls from 1.2 to 0.3.
        const float index = 0.3f + 0.9f * FastExp(-t / 0.2f);
        const float bark = 0.25f * FastSin(14.0f * pm) * FastExp(-t / 0.03f);
        const float s = (FastSin(pc + index * FastSin(pm)) + bark) * FastExp(-t / 2.5f) *
                        Gate(t, 0.003f, hold, 0.15f) * 0.2f;
        const float pan = 0.35f * FastSin(t * 4.2f);
        Put(voice, n, s * (1.0f - pan), s * (1.0f + pan));
      }
      break;
    }
    case ChordVoice::Pad: {  // detuned saws, one pair a side; plucky stabs when short
      // A note under 0.4 s gets a filter that snaps shut from 7400 Hz, a 3 ms attack and a short
      // tail. A longer one opens slowly from 1500 Hz, with a 90 ms attack that would swallow a
      // short stab.
      const bool stab = length < 0.4;
      Saw s1, s2, s3, s4;
      s2.phase = 0.33f;
      s3.phase = 0.66f;
      s4.phase = 0.5f;
      Svf lpL, lpR;
      const size_t end = std::min(frames, static_cast<size_t>((hold + (stab ? 0.5f : 1.2f)) * kSampleRate));
      for (size_t n = 0; n < end; ++n) {
        const float t = static_cast<float>(n) * kDt;
        if (Control(n)) {
          const float cutoff = stab ? 1400.0f + 6000.0f * FastExp(-t / 0.09f)
                                    : 1500.0f + 2200.0f * (1.0f - FastExp(-t / 0.6f)) + 500.0f * FastSin(0.15f * t);
          lpL.Set(cutoff, 0.9f);
          lpR.Set(cutoff * 1.07f, 0.9f);
        }
        // The pairs mirror each other about the true pitch, left 0.993 and 1.002, right 1.007 and
        // 0.998, so the sides differ while the note stays in tune.
        lpL.Step(s1.Next(freq * 0.993f) + 0.7f * s2.Next(freq * 1.002f));
        lpR.Step(s3.Next(freq * 1.007f) + 0.7f * s4.Next(freq * 0.998f));
        const float env = stab ? Adsr(t, 0.003f, 0.12f, 0.4f, hold, 0.08f) : Adsr(t, 0.09f, 0.5f, 0.8f, hold, 0.3f);
        const float g = env * (stab ? 0.2f : 0.15f);
        Put(voice, n, lpL.low * g, lpR.low * g);
      }
      break;
    }
    case ChordVoice::Strings: {  // an ensemble: three bowed saws a side, slow to speak, gently moving
      std::array<Saw, 6> bows;
      // Spread starting phases, all below 1 as Saw needs; from a common zero the six would start
      // as one big step.
      for (size_t i = 0; i < bows.size(); ++i) bows[i].phase = 0.17f * static_cast<float>(i);
      constexpr std::array<float, 6> kDetune{0.994f, 1.0f, 1.005f, 0.997f, 1.003f, 1.008f};
      Svf lpL, lpR;
      const size_t end = std::min(frames, static_cast<size_t>((hold + 0.9f) * kSampleRate));
      for (size_t n = 0; n < end; ++n) {
        const float t = static_cast<float>(n) * kDt;
        if (Control(n)) {
          const float cutoff = 2000.0f + 2500.0f * (1.0f - FastExp(-t / 0.25f));
          lpL.Set(cutoff, 0.7f);
          lpR.Set(cutoff * 0.95f, 0.7f);
        }
        const float vib = Vibrato(t, 0.003f, 5.2f);
        float l = 0.0f, r = 0.0f;
        for (size_t i = 0; i < 3; ++i) l += bows[i].Next(freq * kDetune[i] * vib);
        for (size_t i = 3; i < 6; ++i) r += bows[i].Next(freq * kDetune[i] * vib);
        lpL.Step(l);
        lpR.Step(r);
        // A note shorter than the 70 ms attack is released from the level it reached: 35 ms gives
        // half.
        const float g = Adsr(t, 0.07f, 0.4f, 0.85f, hold, 0.25f) * 0.14f;
        Put(voice, n, lpL.low * g, lpR.low * g);
      }
      break;
    }
    case ChordVoice::Organ: {  // drawbars through a rotating speaker, with the key click
      constexpr std::array<float, 5> kBars{1.0f, 2.0f, 3.0f, 4.0f, 6.0f};
      constexpr std::array<float, 5> kLevels{1.0f, 0.7f, 0.45f, 0.3f, 0.2f};
      float phase = 0.0f;
      const size_t end = std::min(frames, static_cast<size_t>((hold + 0.15f) * kSampleRate));
      for (size_t n = 0; n < end; ++n) {
        const float t = static_cast<float>(n) * kDt;
        phase += freq * kDt;
        // The sides are shifted opposite ways, and a bar's shift grows with its ratio: 0.0025
        // cycles at most for the first, 0.015 for the sixth harmonic.
        const float rotor = 0.0025f * FastSin(6.3f * t);
        float l = 0.0f, r = 0.0f;
        for (size_t i = 0; i < kBars.size(); ++i) {
          l += kLevels[i] * FastSin(kBars[i] * (phase + rotor));
          r += kLevels[i] * FastSin(kBars[i] * (phase - rotor));
        }
        const float click = 0.3f * FastSin(phase * 16.0f) * FastExp(-t / 0.003f);
        const float g = Gate(t, 0.004f, hold, 0.03f) * 0.11f;
        Put(voice, n, (l + click) * g * (1.0f + 0.15f * FastSin(6.3f * t)),
            (r + click) * g * (1.0f - 0.15f * FastSin(6.3f * t)));
      }
      break;
    }
    case ChordVoice::Guitar: {  // an overdriven rhythm part, double-tracked: each side its own take
      Saw a, b, c, d;
      c.phase = 0.4f;
      Svf lpL, lpR;
      lpL.Set(4200.0f, 0.9f);
      lpR.Set(4700.0f, 0.9f);
      const size_t end = std::min(frames, static_cast<size_t>((hold + 0.3f) * kSampleRate));
      for (size_t n = 0; n < end; ++n) {
        const float t = static_cast<float>(n) * kDt;
        // Both saws go through one saturator, so they grind against each other; separate drives,
        // detunings and filters keep the two sides from collapsing to the centre.
        lpL.Step(FastTanh(3.5f * (a.Next(freq) + 0.5f * b.Next(freq * 1.003f))));
        lpR.Step(FastTanh(3.8f * (c.Next(freq * 0.998f) + 0.5f * d.Next(freq * 1.005f))));
        const float g = Gate(t, 0.003f, hold, 0.08f) * (0.7f + 0.3f * FastExp(-t / 0.3f)) * 0.12f;
        Put(voice, n, lpL.low * g, lpR.low * g);
      }
      break;
    }
  }
}

void RenderLead(Bus& voice, double length, int midi, LeadVoice kind) {
  const float freq = MidiFreq(static_cast<float>(midi));
  const float hold = static_cast<float>(length);
  const bool ringing = kind == LeadVoice::Mallet || kind == LeadVoice::Bell || kind == LeadVoice::Pluck;
  // Struck and plucked sounds release with a 0.3 s constant, a tail of 1.8 s; the others stop
  // within 0.48 s of the note's end.
  const float release = ringing ? 0.3f : 0.08f;
  const size_t end = std::min(voice.Frames(), static_cast<size_t>((hold + release * 6) * kSampleRate));
  std::array<Saw, 5> saws;
  for (size_t i = 0; i < saws.size(); ++i) saws[i].phase = 0.21f * static_cast<float>(i);
  Pulse pulse;
  Svf lp, lpR;
  float pc = 0.0f, pm = 0.0f;
  Noise noise(static_cast<uint32_t>(midi) * 7919u + 1u);
  HighPass pick(2500.0f);
  Svf breath;
  breath.Set(freq * 2.0f, 1.5f);
  for (size_t n = 0; n < end; ++n) {
    const float t = static_cast<float>(n) * kDt;
    float l = 0.0f, r = 0.0f;
    switch (kind) {
      case LeadVoice::Saw: {
        const float f = freq * Vibrato(t, 0.005f, 5.6f);
        if (Control(n)) lp.Set(1600.0f + 6000.0f * FastExp(-t / 0.12f), 1.3f);
        lp.Step(saws[0].Next(f * 0.997f) + saws[1].Next(f * 1.003f));
        l = r = 0.45f * lp.low;
        break;
      }
      case LeadVoice::Supersaw: {  // five saws spread across the sides, an octave-down saw under them
        const float f = freq * Vibrato(t, 0.004f, 5.5f);
        if (Control(n)) {
          const float cutoff = 2600.0f + 7000.0f * FastExp(-t / 0.12f);
          lp.Set(cutoff, 0.9f);
          lpR.Set(cutoff * 1.04f, 0.9f);
        }
        // Stepped once per frame and fed to both sides; a second Next would advance its phase
        // twice and raise it an octave.
        const float centre = saws[0].Next(f * 0.5f);
        lp.Step(saws[1].Next(f * 0.991f) + saws[2].Next(f * 1.004f) + 0.5f * centre);
        lpR.Step(saws[3].Next(f * 1.009f) + saws[4].Next(f * 0.996f) + 0.5f * centre);
        l = 0.3f * lp.low;
        r = 0.3f * lpR.low;
        break;
      }
      case LeadVoice::Square: {  // pulse whose width sweeps, as on an old home computer
        const float f = freq * Vibrato(t, 0.005f, 6.0f);
        if (Control(n)) lp.Set(2400.0f + 5000.0f * FastExp(-t / 0.08f), 0.9f);
        // The width opens from 0.2 to around 0.5, then drifts by 0.08, so it stays well inside the
        // 0 to 1 that Pulse expects.
        lp.Step(pulse.Next(f, 0.5f - 0.3f * FastExp(-t / 0.25f) + 0.08f * FastSin(0.9f * t)));
        l = r = 0.5f * lp.low;
        break;
      }
      case LeadVoice::Pluck: {  // bright on the pick, closing fast, a touch detuned between the sides
        if (Control(n)) {
          const float cutoff = 900.0f + 8000.0f * FastExp(-t / 0.06f);
          lp.Set(cutoff, 1.2f);
          lpR.Set(cutoff * 1.05f, 1.2f);
        }
        lp.Step(saws[0].Next(freq * 0.996f) + 0.5f * pulse.Next(freq, 0.3f));
        lpR.Step(saws[1].Next(freq * 1.004f) + 0.5f * saws[2].Next(freq * 2.0f));
        const float decay = FastExp(-t / 0.35f);
        l = 0.6f * lp.low * decay;
        r = 0.6f * lpR.low * decay;
        break;
      }
      case LeadVoice::Mallet: {  // a bright FM strike that mellows
        // 3.5 times the note puts sidebands between its harmonics; the index dies with a 50 ms
        // constant and leaves a plain sine.
        pm += 3.5f * freq * kDt;
        pc += freq * kDt;
        l = r = FastSin(pc + 1.4f * FastExp(-t / 0.05f) * FastSin(pm)) * FastExp(-t / 0.9f) * 0.6f;
        break;
      }
      case LeadVoice::Bell: {  // inharmonic FM: a struck bar of metal, the clang dying before the tone
        pm += 3.51f * freq * kDt;
        pc += freq * kDt;
        const float s = FastSin(pc + (0.3f + 1.6f * FastExp(-t / 0.1f)) * FastSin(pm));
        l = r = (s + 0.3f * FastSin(2.0f * pc)) * FastExp(-t / 1.3f) * 0.45f;
        break;
      }
      case LeadVoice::Flute: {  // a breathy sine, its vibrato wide
        pc += freq * Vibrato(t, 0.007f, 5.0f) * kDt;
        breath.Step(noise.Next());
        const float tone = FastSin(pc) + 0.25f * FastSin(2.0f * pc) + 0.12f * FastSin(3.0f * pc) + 0.05f * FastSin(4.0f * pc);
        const float chiff = breath.band * (0.08f + 0.5f * FastExp(-t / 0.04f));
        l = r = (tone + chiff) * Adsr(t, 0.012f, 0.2f, 0.85f, hold, release) * 0.5f;
        break;
      }
      case LeadVoice::Guitar: {  // overdriven, singing on the held notes
        const float f = freq * Vibrato(t, 0.006f, 5.2f);
        if (Control(n)) lp.Set(2600.0f + 6500.0f * FastExp(-t / 0.06f), 1.1f);
        // The upper saw is a hair above the octave: on 440 Hz it beats with the first saw's second
        // harmonic 0.88 times a second.
        lp.Step(FastTanh(4.0f * (saws[0].Next(f) + 0.3f * saws[1].Next(f * 2.002f))));
        l = r = 0.4f * lp.low * (1.0f + 0.6f * FastExp(-t / 0.04f));
        break;
      }
    }
    // The flute's Adsr already holds its attack and release; gating it again would apply the
    // release twice.
    const float gate = kind == LeadVoice::Flute ? 1.0f : Gate(t, 0.003f, hold, release);
    // a short bright pick at the start, so every note speaks even over a busy mix
    const float attack = t < 0.03f ? 0.3f * pick.Step(noise.Next()) * FastExp(-t / 0.006f) : 0.0f;
    // The pick is added after the gate, so the 3 ms rise does not soften it; at its 30 ms end it
    // has decayed to e^-5, under 1%.
    Put(voice, n, l * gate + attack, r * gate + attack);
  }
}

}  // namespace compose
