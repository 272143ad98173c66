// Instruments into stems. Each distinct note or hit is rendered once (Instruments.cpp, Drums.cpp) and mixed
// in wherever it plays; the stems are mixed and mastered afterwards (Mixer.cpp).
#include "Synth.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "Drums.h"
#include "Dsp.h"
#include "Instruments.h"
#include "Rng.h"

namespace compose {
namespace {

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
      voice.l.shrink_to_fit();
      voice.r.shrink_to_fit();
    }
    const size_t begin = static_cast<size_t>(std::max(0.0, time) * kSampleRate);
    const size_t count = begin < bus.Frames() ? std::min(voice.Frames(), bus.Frames() - begin) : 0;
    // the voice was rendered centred (0.707 per side for a mono one); re-pan with equal power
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
  const Sound& sound = score.sound;
  VoiceCache cache;
  int variant = 0;
  for (const DrumHit& hit : score.drums) {
    // a few takes of each noisy drum keep repeats from sounding stamped
    const std::string key = "d" + std::to_string(static_cast<int>(hit.drum)) + ":" + std::to_string(variant++ % 4);
    cache.Play(stems.drums, key, hit.time, DrumPan(hit.drum), hit.velocity, 6.0,
               [&](Bus& voice) { RenderDrum(voice, hit.drum, sound.kit, noise); });
  }
  for (const Riser& riser : score.risers) RenderRiser(stems.drums, riser, noise);
  for (const Note& note : score.bass) {
    cache.Play(stems.bass, NoteKey('b', note), note.time, 0.0f, note.velocity, note.length + 1.0,
               [&](Bus& voice) { RenderBass(voice, note.length, note.midi, sound.bass); });
  }
  int tone = 0;
  for (const Note& note : score.chords) {
    // spread the chord tones across the stereo field
    const float pan = 0.75f * static_cast<float>((tone++ % 3) - 1);
    cache.Play(stems.chords, NoteKey('c', note), note.time, pan, note.velocity, note.length + 1.4,
               [&](Bus& voice) { RenderChordTone(voice, note.length, note.midi, sound.chords); });
  }
  for (const Note& note : score.lead) {
    cache.Play(stems.lead, NoteKey('l', note), note.time, 0.0f, note.velocity, note.length + 2.0,
               [&](Bus& voice) { RenderLead(voice, note.length, note.midi, sound.lead); });
  }
}

}  // namespace compose
