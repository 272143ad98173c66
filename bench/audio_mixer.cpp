// The audio callback's cost: one 512-frame block with N voices resampled from 44.1 kHz, and the clock
// filter's work per callback. A block lasts 10.7 ms; the mix must stay far below that.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/PlaybackClock.h"

namespace {

std::shared_ptr<const engine::AudioClip> Noise(int frames) {
  std::vector<std::int16_t> samples(static_cast<size_t>(frames) * 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i * 7919) % 20000 - 10000);
  return engine::AudioClip::FromSamples("noise", 44100, 2, std::move(samples));
}

void BM_MixBlock(benchmark::State& state) {
  engine::AudioMixer mixer(48000);
  const auto clip = Noise(44100 * 10);
  for (int i = 0; i < state.range(0); ++i) {
    const auto voice = *mixer.CreateVoice();
    mixer.SetClip(voice, clip);
    mixer.SetGain(voice, 0.3f);
    mixer.SetPitch(voice, 1.0f + 0.01f * i);
    mixer.SetLoop(voice, true);
    mixer.Start(voice, engine::VoiceRun::Playing, i * 1000.0);
  }
  std::vector<float> block(512 * 2);
  for (auto _ : state) {
    mixer.Render(block);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * 512 * state.range(0));
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32);

void BM_ClockCallback(benchmark::State& state) {
  engine::PlaybackClock clock;
  double t = 0;
  double handed = 0;
  for (auto _ : state) {
    t += 512 / 48000.0 + 0.0003 * std::sin(t * 50);
    handed += 512 / 48000.0;
    clock.OnCallback(t, handed);
    benchmark::DoNotOptimize(clock.Position(t + 0.004));
  }
}
BENCHMARK(BM_ClockCallback);

}  // namespace

BENCHMARK_MAIN();
