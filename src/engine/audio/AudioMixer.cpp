#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assert.h"

namespace engine {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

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

void AudioMixer::Retire(std::shared_ptr<const AudioClip> clip) {
  if (clip) retired_.push_back({std::move(clip), syncs_});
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
  slot->settings.clip = nullptr;
}

void AudioMixer::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  std::lock_guard lock(mutex_);
  if (Slot* slot = Find(voice)) {
    std::swap(slot->settings.clip, clip);
    Retire(std::move(clip));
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
  slot->settings.run = run;
  slot->settings.fromFrame = std::max(0.0, fromFrame);
  slot->dirty = true;
  return ++slot->settings.epoch;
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

bool AudioMixer::BlockDecoded(const Voice& voice, int frames) const {
  const AudioClip& clip = *voice.clip;
  const std::int64_t length = clip.samples();
  const auto from = static_cast<std::int64_t>(voice.cursor);
  // Every frame the block may touch, and the one after for the interpolation.
  const auto span = static_cast<std::int64_t>(std::ceil(Step(voice) * frames)) + 2;
  if (!voice.loop || from + span <= length) return clip.IsDecoded(from, span);
  return clip.IsDecoded(from, length - from) && clip.IsDecoded(0, std::min(length, from + span - length));
}

void AudioMixer::SyncLocked(std::int64_t blockStart, int frames) {
  for (int index = 0; index < highWater_; ++index) {
    Slot& slot = slots_[index];
    Voice& voice = voices_[index];
    if (slot.dirty) {
      slot.dirty = false;
      const Settings& s = slot.settings;
      const bool fresh = voice.generation != slot.generation || voice.epoch != s.epoch;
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
        const double length = voice.clip ? static_cast<double>(voice.clip->samples()) : 0;
        voice.cursor = voice.loop && length > 0 ? std::fmod(s.fromFrame, length) : std::min(s.fromFrame, length);
        voice.ended = !voice.loop && s.fromFrame >= length;
        voice.rampFrom = voice.gain;  // a fresh start is not faded in
      }
    }
    if (!voice.alive || voice.run == VoiceRun::Stopped) continue;
    slot.anchorHead = (slot.anchorHead + 1) % kAnchors;
    slot.anchorCount = std::min(slot.anchorCount + 1, kAnchors);
    const bool moving = voice.run == VoiceRun::Playing && !voice.ended && voice.clip;
    voice.held = moving && !BlockDecoded(voice, frames);
    slot.anchors[slot.anchorHead] = {blockStart, voice.clipFrame, moving && !voice.held ? Step(voice) : 0.0,
                                     voice.epoch};
  }
}

void AudioMixer::MixVoice(Voice& voice, std::span<float> stereo, int frames) {
  const AudioClip& clip = *voice.clip;
  const std::int16_t* samples = clip.data().data();
  const std::int64_t length = clip.samples();
  const int channels = clip.channels();
  const double step = Step(voice);
  const float gainStep = (voice.gain - voice.rampFrom) / static_cast<float>(frames);
  float gain = voice.rampFrom;
  double cursor = voice.cursor;
  int i = 0;
  for (; i < frames; ++i) {
    if (cursor >= static_cast<double>(length)) {
      if (!voice.loop) break;
      cursor = std::fmod(cursor, static_cast<double>(length));
    }
    const auto at = static_cast<std::int64_t>(cursor);
    const auto fraction = static_cast<float>(cursor - static_cast<double>(at));
    std::int64_t next = at + 1;
    if (next >= length) next = voice.loop ? 0 : length - 1;
    const std::int16_t* a = samples + at * channels;
    const std::int16_t* b = samples + next * channels;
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
    voice.cursor = static_cast<double>(length);
    voice.clipFrame = voice.cursor;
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
      voice.clip->RequestDecode(static_cast<std::int64_t>(voice.cursor));
      voice.rampFrom = 0;  // fade back in when the audio arrives
      continue;
    }
    MixVoice(voice, stereo, frames);
  }
  for (float& sample : stereo) sample = SoftLimit(sample);
  rendered_.fetch_add(frames, std::memory_order_release);
}

}  // namespace engine
