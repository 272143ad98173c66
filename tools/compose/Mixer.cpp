/*
 * Sums four stereo stems into one bus frame by frame, steered by gain curves worked out beforehand
 * from the score's kick hits. Chords and bass are ducked ahead of the dry sum, and the chords
 * reach the room already ducked, while the bass feeds no send. The lead also drives the echo and a
 * chorus double. A second curve ducks what the room and echo return. Tone shaping and then the
 * fades run on the finished sum.
 */
#include "Mixer.h"

#include <cmath>

#include "Dsp.h"
#include "MasterBus.h"
#include "Space.h"

namespace compose {
namespace {

// Gain per frame that dips on every kick, so the kick speaks through pads, bass and the send returns.
std::vector<float> KickDucking(const Score& score, size_t frames, float depth, float recovery) {
  std::vector<float> gain(frames, 1.0f);
  if (depth <= 0.0f) return gain;
  // Per-frame decay: after `recovery` seconds the dip has shrunk to about 37 %. With depth 0.6 and
  // 0.09 s the gain is 0.4 on the kick and about 0.78 after 90 ms.
  const float fall = std::exp(-1.0f / (recovery * kSampleRate));
  std::vector<size_t> kicks;
  for (const DrumHit& hit : score.drums) {
    if (hit.drum == Drum::Kick) kicks.push_back(static_cast<size_t>(hit.time * kSampleRate));
  }
  size_t next = 0;
  float duck = 0.0f;
  for (size_t n = 0; n < frames; ++n) {
    // Needs the hits in time order, as `next` only moves forward. Kicks sharing a frame are all
    // consumed, and the dip is set rather than added, so it never exceeds `depth`.
    while (next < kicks.size() && kicks[next] <= n) {
      duck = depth;
      ++next;
    }
    gain[n] = 1.0f - duck;
    duck *= fall;
  }
  return gain;
}

struct Levels {
  float drums, bass, chords, lead;
};

struct Sends {
  float drums, chords, lead;
};

}  // namespace

void Mix(const Score& score, const Stems& stems, Bus& out) {
  const size_t frames = stems.drums.Frames();
  const Sound& sound = score.sound;
  const float duckDepth = score.style == Style::Edm ? 0.6f : score.style == Style::Pop ? 0.2f : 0.0f;
  const std::vector<float> duck = KickDucking(score, frames, duckDepth, 0.09f);
  const std::vector<float> returns = KickDucking(score, frames, 0.35f, 0.12f);

  const Levels level = score.style == Style::Lofi ? Levels{0.9f, 0.9f, 0.85f, 0.85f}
                       : score.style == Style::Rock ? Levels{1.0f, 0.8f, 0.8f, 0.9f}
                                                    : Levels{1.0f, 0.8f, 0.8f, 0.9f};
  const float room = static_cast<float>(sound.room);
  // A room of 0.5 sends 0.10 of the drums, 0.40 of the chords and 0.35 of the lead.
  const Sends reverbSend{0.06f + 0.08f * room, 0.25f + 0.3f * room, 0.2f + 0.3f * room};
  const float echoSend = sound.echo > 0.0 ? 0.3f : 0.0f;
  Reverb reverb(room);
  // An echo of 0 would give a zero delay, hence the floor; its send is 0 then, so the echo gets no
  // input.
  Echo echo(std::max(0.05, sound.echo * score.beat), 0.38f);
  HighPass sendCutA(280.0f), sendCutB(280.0f);  // keep lows out of the room: they only muddy it
  Chorus ensemble;

  out.Resize(frames);
  for (size_t n = 0; n < frames; ++n) {
    const float chordsL = stems.chords.l[n] * duck[n], chordsR = stems.chords.r[n] * duck[n];
    const float bassL = stems.bass.l[n] * duck[n], bassR = stems.bass.r[n] * duck[n];
    const float toRoom = 0.5f * (reverbSend.drums * (stems.drums.l[n] + stems.drums.r[n]) +
                                 reverbSend.chords * (chordsL + chordsR) +
                                 reverbSend.lead * (stems.lead.l[n] + stems.lead.r[n]));
    const float leadMono = 0.5f * (stems.lead.l[n] + stems.lead.r[n]);
    float roomL, roomR, echoL, echoR, doubleL, doubleR;
    reverb.Step(sendCutB.Step(sendCutA.Step(toRoom)), roomL, roomR);
    echo.Step(echoSend * leadMono, echoL, echoR);
    ensemble.Step(leadMono, doubleL, doubleR);
    const float leadL = stems.lead.l[n] + 0.3f * doubleL, leadR = stems.lead.r[n] + 0.3f * doubleR;
    const float wet = returns[n];
    out.l[n] = level.drums * stems.drums.l[n] + level.bass * bassL + level.chords * chordsL + level.lead * leadL +
               wet * (roomL + 0.6f * echoL);
    out.r[n] = level.drums * stems.drums.r[n] + level.bass * bassR + level.chords * chordsR + level.lead * leadR +
               wet * (roomR + 0.6f * echoR);
  }

  ShapeMasterBus(out, sound.air);
  // fade the very start and the end of the tail so the track starts and stops at silence
  const size_t fadeIn = kSampleRate / 200, fadeOut = kSampleRate / 2;
  // Fading after the shaping makes the first and last samples exactly zero, with no filter left to
  // ring past them. Tracks shorter than a fade use only part of its ramp.
  for (size_t n = 0; n < std::min(fadeIn, frames); ++n) {
    out.l[n] *= static_cast<float>(n) / fadeIn;
    out.r[n] *= static_cast<float>(n) / fadeIn;
  }
  for (size_t i = 0; i < std::min(fadeOut, frames); ++i) {
    const float g = static_cast<float>(i) / fadeOut;
    out.l[frames - 1 - i] *= g;
    out.r[frames - 1 - i] *= g;
  }
}

}  // namespace compose
