#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Assert.h"

namespace engine {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;
// A null device's mixer waits this long for a stream before it gives the block up as held.
constexpr auto kStreamWait = std::chrono::seconds(10);

// Linear below the knee; above it bends smoothly towards full scale and never passes it.
float SoftLimit(float x) {
  constexpr float knee = AudioMixer::kLimiterKnee;
  const float magnitude = std::abs(x);
  if (magnitude <= knee) return x;
  const float bent = knee + (1 - knee) * std::tanh((magnitude - knee) / (1 - knee));
  return std::copysign(bent, x);
}

}  // namespace

AudioMixer::AudioMixer(int frequency) : frequency_(frequency), slots_(kMaxVoices), voices_(kMaxVoices) {
  PH_ASSERT(frequency > 0, "the mixer needs the device rate");
  retired_.reserve(64);
}

AudioMixer::Slot* AudioMixer::Find(VoiceId voice) {
  if (voice.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[voice.index];
  return slot.alive && slot.generation == voice.generation ? &slot : nullptr;
}

const AudioMixer::Slot* AudioMixer::Find(VoiceId voice) const { return const_cast<AudioMixer*>(this)->Find(voice); }

void AudioMixer::Retire(std::shared_ptr<const void> item) {
  if (item) retired_.push_back({std::move(item), syncs_});
}

void AudioMixer::SeekStream(Settings& s) {
  if (!s.stream) return;
  const std::int64_t length = s.clip->samples();
  const auto from = static_cast<std::int64_t>(std::floor(s.fromFrame));
  const std::int64_t frame = s.loop ? from % length : std::min(from, length);
  s.streamSerial = s.stream->Seek(frame, s.loop);
  s.streamFrom = from;
  s.streamLoop = s.loop;
}

std::optional<VoiceId> AudioMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  for (int index = 0; index < kMaxVoices; ++index) {
    Slot& slot = slots_[index];
    if (slot.alive) continue;
    slot.alive = true;
    slot.dirty = true;
    ++slot.generation;
    if (slot.generation == 0) ++slot.generation;
    const std::uint32_t epoch = slot.settings.epoch + 1;  // anchors of the slot's last voice go stale
    slot.settings = Settings{};
    slot.settings.epoch = epoch;
    slot.anchorCount = 0;
    highWater_ = std::max(highWater_, index + 1);
    return VoiceId{static_cast<std::uint32_t>(index), slot.generation};
  }
  return std::nullopt;
}

void AudioMixer::DestroyVoice(VoiceId voice) {
  std::lock_guard lock(mutex_);
  Slot* slot = Find(voice);
  if (!slot) return;
  slot->alive = false;
  slot->dirty = true;
  Retire(std::move(slot->settings.clip));
  Retire(std::move(slot->settings.stream));
  slot->settings.clip = nullptr;
  slot->settings.stream = nullptr;
}

void AudioMixer::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  // Started before the lock, which the audio thread takes every block.
  auto stream = clip && clip->isStreamed() ? std::make_shared<AudioStream>(clip) : nullptr;
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) {
    Settings& s = slot->settings;
    std::swap(s.clip, clip);
    Retire(std::move(clip));
    Retire(std::move(s.stream));
    s.stream = std::move(stream);
    SeekStream(s);
    slot->dirty = true;
  }
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) {
    slot->settings.gain = std::max(0.0f, gain);
    slot->dirty = true;
  }
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) {
    slot->settings.pitch = std::max(0.0f, pitch);
    slot->dirty = true;
  }
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) {
    slot->settings.loop = loop;
    slot->dirty = true;
  }
}

std::uint32_t AudioMixer::Start(VoiceId voice, VoiceRun run, double fromFrame) {
  std::lock_guard lock(mutex_);
  Slot* slot = Find(voice);
  if (!slot) return 0;
  Settings& s = slot->settings;
  // A voice that has not been playing has read nothing since its last seek: one to the same place stands.
  const bool readSince = s.run == VoiceRun::Playing;
  s.run = run;
  s.fromFrame = std::max(0.0, fromFrame);
  if (readSince || s.streamFrom != static_cast<std::int64_t>(std::floor(s.fromFrame)) || s.streamLoop != s.loop)
    SeekStream(s);
  slot->dirty = true;
  return ++s.epoch;
}

std::optional<double> AudioMixer::HeardFrame(VoiceId voice, std::uint32_t epoch, double deviceFrame) const {
  std::lock_guard lock(mutex_);
  const Slot* slot = Find(voice);
  if (!slot) return std::nullopt;
  std::optional<double> earliest;
  for (int age = 0; age < slot->anchorCount; ++age) {
    const Anchor& anchor = slot->anchors[(slot->anchorHead + kAnchors - age) % kAnchors];
    if (anchor.epoch != epoch) break;  // anchors are newest first; older epochs are behind
    if (static_cast<double>(anchor.deviceFrame) <= deviceFrame) {
      return anchor.clipFrame + (deviceFrame - static_cast<double>(anchor.deviceFrame)) * anchor.step;
    }
    earliest = anchor.clipFrame;
  }
  return earliest;
}

void AudioMixer::CollectRetired() {
  std::vector<Retired> released;
  {
    std::lock_guard lock(mutex_);
    auto stillNeeded = [this](const Retired& r) { return r.afterSync >= syncs_; };
    auto split = std::stable_partition(retired_.begin(), retired_.end(), stillNeeded);
    released.assign(std::make_move_iterator(split), std::make_move_iterator(retired_.end()));
    retired_.erase(split, retired_.end());
  }
  // `released` frees the samples here, outside the lock.
}

double AudioMixer::Step(const Voice& voice) const {
  return static_cast<double>(voice.pitch) * voice.clip->frequency() / frequency_;
}

// Every ring frame the next block may touch is written, the serial adopted on the way. Only the null
// device's mixer waits for it.
bool AudioMixer::StreamReady(Voice& voice, int frames) {
  AudioStream& stream = *voice.stream;
  if (voice.ringStart < 0) {
    const auto start = stream.Begins(voice.streamSerial);
    if (start) {
      voice.ringStart = *start;
      stream.Release(*start);
    }
  }
  const auto at = static_cast<std::int64_t>(voice.cursor);
  // The block's frames, and the one after for the interpolation; a clip that ends stops at its end.
  std::int64_t needed = at + static_cast<std::int64_t>(std::ceil(Step(voice) * frames)) + 2;
  if (!voice.loop) needed = std::min(needed, voice.clip->samples() - voice.streamFrom);
  if (voice.ringStart >= 0 && stream.Written() >= voice.ringStart + needed) return true;
  if (!waitsForStreams_ || !stream.WaitFor(voice.streamSerial, needed, kStreamWait)) return false;
  const auto start = stream.Begins(voice.streamSerial);
  voice.ringStart = start.value_or(-1);
  return start.has_value();
}

void AudioMixer::SyncLocked(std::int64_t blockStart, int frames) {
  for (int index = 0; index < highWater_; ++index) {
    Slot& slot = slots_[index];
    Voice& voice = voices_[index];
    if (slot.dirty) {
      slot.dirty = false;
      const Settings& s = slot.settings;
      const bool fresh = voice.generation != slot.generation || voice.epoch != s.epoch ||
                         voice.stream != s.stream.get() || voice.streamSerial != s.streamSerial;
      voice.alive = slot.alive;
      voice.generation = slot.generation;
      voice.clip = s.clip.get();
      voice.gain = s.gain;
      voice.pitch = s.pitch;
      voice.loop = s.loop;
      voice.run = s.run;
      if (fresh) {
        voice.epoch = s.epoch;
        voice.clipFrame = s.fromFrame;
        voice.stream = s.stream.get();
        voice.streamSerial = s.streamSerial;
        voice.streamFrom = s.streamFrom;
        voice.ringStart = -1;
        voice.flowing = false;
        const double length = voice.clip ? static_cast<double>(voice.clip->samples()) : 0;
        if (voice.stream)
          voice.cursor = s.fromFrame - static_cast<double>(s.streamFrom);
        else
          voice.cursor = voice.loop && length > 0 ? std::fmod(s.fromFrame, length) : std::min(s.fromFrame, length);
        voice.ended = !voice.loop && s.fromFrame >= length;
        voice.rampFrom = voice.gain;  // a fresh start is not faded in
      }
    }
    if (!voice.alive) continue;
    // A stopped or paused stream still takes its serial, so the decoder can fill the ring ahead of Play.
    if (voice.stream && voice.ringStart < 0 && voice.run != VoiceRun::Playing) {
      if (const auto start = voice.stream->Begins(voice.streamSerial)) {
        voice.ringStart = *start;
        voice.stream->Release(*start);
      }
    }
    if (voice.run == VoiceRun::Stopped) continue;
    slot.anchorHead = (slot.anchorHead + 1) % kAnchors;
    slot.anchorCount = std::min(slot.anchorCount + 1, kAnchors);
    const bool moving = voice.run == VoiceRun::Playing && !voice.ended && voice.clip;
    voice.held = moving && voice.stream && !StreamReady(voice, frames);
    if (voice.held && voice.flowing) underruns_.fetch_add(1, std::memory_order_relaxed);
    if (moving && !voice.held) voice.flowing = true;
    slot.anchors[slot.anchorHead] = {blockStart, voice.clipFrame, moving && !voice.held ? Step(voice) : 0.0,
                                     voice.epoch};
  }
}

// Where a voice reads its frames: a decoded clip, wrapped at its length when it loops.
struct AudioMixer::ClipFrames {
  const std::int16_t* samples;
  std::int64_t length;
  int channels;
  bool loop;

  // False once a cursor that does not loop has run off the end; wraps one that loops.
  bool Within(double& cursor) const {
    if (cursor < static_cast<double>(length)) return true;
    if (!loop) return false;
    cursor = std::fmod(cursor, static_cast<double>(length));
    return true;
  }
  std::int64_t Next(std::int64_t at) const {
    if (at + 1 < length) return at + 1;
    return loop ? 0 : length - 1;
  }
  const std::int16_t* At(std::int64_t at) const { return samples + at * channels; }
  double EndCursor() const { return static_cast<double>(length); }
};

// ... or a stream's ring, where frame k stands for clip frame from + k (the decoder has wrapped a loop).
struct AudioMixer::StreamFrames {
  const AudioStream* stream;
  std::int64_t ringStart;
  std::int64_t from;
  std::int64_t length;
  bool loop;

  bool Within(double cursor) const { return loop || static_cast<double>(from) + cursor < static_cast<double>(length); }
  std::int64_t Next(std::int64_t at) const { return loop || from + at + 1 < length ? at + 1 : at; }
  const std::int16_t* At(std::int64_t at) const { return stream->Frame(ringStart + at); }
  double EndCursor() const { return static_cast<double>(length - from); }
};

template <class Frames>
void AudioMixer::MixVoice(Voice& voice, const Frames& source, std::span<float> stereo, int frames) {
  const int channels = voice.clip->channels();
  const double step = Step(voice);
  const float gainStep = (voice.gain - voice.rampFrom) / static_cast<float>(frames);
  float gain = voice.rampFrom;
  double cursor = voice.cursor;
  int i = 0;
  for (; i < frames; ++i) {
    if (!source.Within(cursor)) break;
    const auto at = static_cast<std::int64_t>(cursor);
    const auto fraction = static_cast<float>(cursor - static_cast<double>(at));
    const std::int16_t* a = source.At(at);
    const std::int16_t* b = source.At(source.Next(at));
    const float left = a[0] + (b[0] - a[0]) * fraction;
    const float right = channels == 2 ? a[1] + (b[1] - a[1]) * fraction : left;
    gain += gainStep;
    stereo[2 * i] += left * gain * kSampleScale;
    stereo[2 * i + 1] += right * gain * kSampleScale;
    cursor += step;
  }
  voice.rampFrom = voice.gain;
  if (i < frames) {
    // Ran off the end of a clip that does not loop: it is over, exactly at its length.
    voice.ended = true;
    voice.cursor = source.EndCursor();
    voice.clipFrame = static_cast<double>(voice.clip->samples());
    return;
  }
  voice.cursor = cursor;
  voice.clipFrame += step * frames;
}

void AudioMixer::Render(std::span<float> stereo) {
  PH_ASSERT(stereo.size() % 2 == 0, "the mix is interleaved stereo");
  const int frames = static_cast<int>(stereo.size() / 2);
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  int count;
  {
    std::lock_guard lock(mutex_);
    SyncLocked(rendered_.load(std::memory_order_relaxed), frames);
    ++syncs_;
    count = highWater_;
  }
  for (int index = 0; index < count; ++index) {
    Voice& voice = voices_[index];
    if (!voice.alive || voice.run != VoiceRun::Playing || voice.ended || !voice.clip) continue;
    if (voice.held) {
      voice.rampFrom = 0;  // fade back in when the audio arrives
      continue;
    }
    const AudioClip& clip = *voice.clip;
    if (!voice.stream) {
      MixVoice(voice, ClipFrames{clip.data().data(), clip.samples(), clip.channels(), voice.loop}, stereo, frames);
      continue;
    }
    MixVoice(voice, StreamFrames{voice.stream, voice.ringStart, voice.streamFrom, clip.samples(), voice.loop}, stereo,
             frames);
    voice.stream->Release(voice.ringStart + static_cast<std::int64_t>(voice.cursor));
  }
  for (float& sample : stereo) sample = SoftLimit(sample);
  rendered_.fetch_add(frames, std::memory_order_release);
}

}  // namespace engine
