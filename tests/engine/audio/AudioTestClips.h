#pragma once
// Small synthetic clips and a hand-stepped clock for the audio tests.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio_test {

// Every sample holds `value` (full scale is 32768), on each channel.
inline std::shared_ptr<const engine::AudioClip> ConstantClip(double seconds, int frequency = 48000, int channels = 1,
                                                             std::int16_t value = 16384) {
  const auto frames = static_cast<size_t>(seconds * frequency);
  return engine::AudioClip::FromSamples("constant", frequency, channels,
                                        std::vector<std::int16_t>(frames * channels, value));
}

// Sample i holds i * 16 on the left (and i * -16 on the right of a stereo clip): positions read off levels.
inline std::shared_ptr<const engine::AudioClip> RampClip(int frames, int frequency = 48000, int channels = 1) {
  std::vector<std::int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<std::int16_t>(i * 16));
    if (channels == 2) samples.push_back(static_cast<std::int16_t>(-i * 16));
  }
  return engine::AudioClip::FromSamples("ramp", frequency, channels, std::move(samples));
}

inline float RampLevel(double frame) { return static_cast<float>(frame * 16 / 32768.0); }

// A file's bytes, as an archive entry hands them over.
inline std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::byte> bytes(chars.size());
  std::memcpy(bytes.data(), chars.data(), chars.size());
  return bytes;
}

// Writes a sound file in the libsndfile `format` whose sample at (frame, channel) is wave(frame, channel),
// handed over as floats the way an encoder gets them.
template <class Wave>
std::filesystem::path WriteSoundFile(const std::filesystem::path& path, int format, int rate, int channels, int frames,
                                     Wave wave) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<float>(wave(f, c)));
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  return path;
}

}  // namespace audio_test
