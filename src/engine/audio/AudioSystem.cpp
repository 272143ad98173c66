#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::mutex& MainMutex() {
  static std::mutex mutex;
  return mutex;
}

std::weak_ptr<AudioSystem>& MainSystem() {
  static std::weak_ptr<AudioSystem> system;
  return system;
}

}  // namespace

std::shared_ptr<AudioSystem> AudioSystem::Open(AudioSystemDef def) {
  auto system = std::make_shared<AudioSystem>(std::move(def));
  std::lock_guard lock(MainMutex());
  MainSystem() = system;
  return system;
}

std::shared_ptr<AudioSystem> AudioSystem::Main() {
  {
    std::lock_guard lock(MainMutex());
    if (auto system = MainSystem().lock()) return system;
  }
  Debug::Log("Audio: no output opened, playing on the null device");
  return Open({.device = AudioDeviceKind::Null});
}

AudioSystem::AudioSystem(AudioSystemDef def) : clock_(def.clock ? std::move(def.clock) : SteadySeconds) {
  if (def.device == AudioDeviceKind::Sdl && !OpenSdl(def)) {
    Debug::LogWarning("Audio: no output device, playing on SDL's dummy driver");
    // Override an SDL_AUDIODRIVER that names a driver which failed, then give the choice back.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = OpenSdl(def);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) Debug::LogWarning("Audio: SDL's dummy driver failed too, playing on the null device");
  }
  if (device_ == 0) {
    frequency_ = def.frequency;
    bufferFrames_ = def.bufferFrames;
    StartMixer(def);
    // Rendered on the main thread, by a clock that may run far faster than real time.
    mixer_->SetWaitsForStreams(true);
    nullStart_ = clock_();
    onNullBlock_ = std::move(def.onNullBlock);
  }
}

AudioSystem::~AudioSystem() {
  // Closing waits for a running callback, so the mixer is not used after this.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioSystem::OpenSdl(const AudioSystemDef& def) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  for (int frames : {def.bufferFrames, 1024}) {
    SDL_AudioSpec want{};
    want.freq = def.frequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(frames);
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts format and channels for us; a different rate we mix at directly.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) continue;
    device_ = device;
    ownsSubsystem_ = true;
    frequency_ = have.freq;
    bufferFrames_ = have.samples;
    driver_ = SDL_GetCurrentAudioDriver();
    StartMixer(def);
    if (driver_ == "dummy") cadence_.emplace(static_cast<double>(bufferFrames_) / frequency_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void AudioSystem::StartMixer(const AudioSystemDef& def) {
  mixer_ = std::make_unique<AudioMixer>(frequency_);
  scratch_.assign(static_cast<size_t>(bufferFrames_) * 2, 0.0f);
  const double period = static_cast<double>(bufferFrames_) / frequency_;
  // At a callback the block just mixed and the one before it are still queued ahead of the listener.
  playbackClock_ = PlaybackClock({.latencySeconds = 2 * period + def.extraLatencySeconds,
                                  .underrunSeconds = std::max(0.1, 4 * period)});
}

void AudioSystem::Callback(void* user, Uint8* stream, int length) {
  auto* self = static_cast<AudioSystem*>(user);
  if (self->cadence_) {
    const double wait = self->cadence_->WaitAt(self->clock_());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  const double now = self->clock_();
  self->mixer_->Render({reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float)});
  const double handed = static_cast<double>(self->mixer_->FramesRendered()) / self->frequency_;
  std::lock_guard lock(self->clockMutex_);
  self->playbackClock_.OnCallback(now, handed);
}

double AudioSystem::PumpNull() {
  const double heard = std::max(0.0, (clock_() - nullStart_) * frequency_);
  // Mixing stops at the heard frame, not a block beyond it, so Play and seeks start where the clock is.
  const auto target = static_cast<std::int64_t>(std::ceil(heard));
  for (std::int64_t rendered = mixer_->FramesRendered(); rendered < target; rendered = mixer_->FramesRendered()) {
    const auto frames = static_cast<size_t>(std::min<std::int64_t>(bufferFrames_, target - rendered));
    const std::span<float> block(scratch_.data(), frames * 2);
    mixer_->Render(block);
    if (onNullBlock_) onNullBlock_(block);
  }
  return heard;
}

void AudioSystem::Update() {
  if (IsNullDevice()) {
    PumpNull();
  } else if (!outputPaused_) {
    std::lock_guard lock(clockMutex_);
    const double now = clock_();
    frameHeard_ = playbackClock_.Position(now) * frequency_;
    frameHanded_ = playbackClock_.RawPosition(now) * frequency_;
  }
  mixer_->CollectRetired();
}

void AudioSystem::SetOutputPaused(bool paused) {
  if (device_ == 0 || paused == outputPaused_) return;
  outputPaused_ = paused;
  // Not under clockMutex_: pausing waits for a running callback, which takes that lock.
  if (paused) SDL_PauseAudioDevice(device_, 1);
  {
    std::lock_guard lock(clockMutex_);
    if (paused) {
      // The position stops here. Left to itself the line would run on over the last callbacks' audio.
      frameHeard_ = playbackClock_.Position(clock_()) * frequency_;
    } else {
      // The old line knows nothing of the pause; until the first callback after it the position holds.
      playbackClock_.Reset();
    }
  }
  if (!paused) SDL_PauseAudioDevice(device_, 0);
}

double AudioSystem::HeardFrame() { return IsNullDevice() ? PumpNull() : frameHeard_; }

double AudioSystem::HandedFrame() { return IsNullDevice() ? PumpNull() : frameHanded_; }

}  // namespace engine
