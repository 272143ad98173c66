/*
 * Writes test audio made of short decaying sine notes, and chart folders that pair such audio with
 * a MIDI track of the same notes. WriteSong works out the note times, mixes the samples and passes
 * them to libsndfile; WriteChartFolder calls it first and builds the track from the times it
 * returns, so audio and chart agree. The MIDI helpers append to a string, so the order of the
 * calls is the order of the bytes in the file.
 */
#include "import/SyntheticSong.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace Ryzo::Scripts::Import::Testing {

std::vector<double> WriteSong(const std::filesystem::path& file, const SongSpec& spec) {
  const auto frames = static_cast<std::size_t>(spec.seconds * spec.rate);
  std::vector<float> samples(frames, 0.0f);
  std::vector<double> notes;
  const double beat = 60.0 / spec.bpm;
  const double half = spec.seconds / 2;
  for (double t = 0.5; t < spec.seconds - 0.5;) {
    notes.push_back(t);
    const bool second = spec.loudSecondHalf && t >= half;
    const float level = second ? 0.8f : 0.2f;
    // The list already holds this note, so the first one gets 220 * 2 = 440 Hz, the second 220 Hz,
    // and so on in turn.
    const double pitch = 220.0 * (1 + static_cast<int>(notes.size()) % 2);
    const auto start = static_cast<std::size_t>(t * spec.rate);
    // Each note lasts at most 0.15 s, by when the decay has brought it to about 2% of its level.
    // Samples are added, so notes closer than that would mix.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.15 * spec.rate) && start + i < frames; ++i) {
      const double s = static_cast<double>(i) / spec.rate;
      samples[start + i] += level * static_cast<float>(std::exp(-s / 0.04) * std::sin(2 * std::numbers::pi * pitch * s));
    }
    t += second ? beat / 2 : beat;
  }
  // Only the sound is cleared: a silent song still returns its note times.
  if (spec.silent) std::ranges::fill(samples, 0.0f);
  SF_INFO info{.samplerate = spec.rate, .channels = 1,
               .format = spec.format != 0 ? spec.format : SF_FORMAT_WAV | SF_FORMAT_PCM_16};
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) throw std::runtime_error(std::string("cannot write the test song: ") + sf_strerror(nullptr));
  // Tags are set before any samples are written, because formats such as Ogg Vorbis keep them in
  // the header.
  if (!spec.title.empty()) sf_set_string(out, SF_STR_TITLE, spec.title.c_str());
  if (!spec.artist.empty()) sf_set_string(out, SF_STR_ARTIST, spec.artist.c_str());
  constexpr std::size_t kChunk = 8192;
  for (std::size_t at = 0; at < frames; at += kChunk)
    sf_writef_float(out, samples.data() + at, static_cast<sf_count_t>(std::min(kChunk, frames - at)));
  sf_close(out);
  return notes;
}

namespace {

// Seven bits go in each byte, highest first, and every byte but the last has its top bit set: 420
// becomes 0x83 0x24, and 0 a single zero byte.
void PutVariableLength(std::string& out, std::uint32_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  while ((value >>= 7) != 0) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += bytes;
}

void PutBigEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<double> WriteChartFolder(const std::filesystem::path& folder, const SongSpec& spec) {
  std::filesystem::create_directories(folder);
  SongSpec ogg = spec;
  ogg.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  const std::vector<double> notes = WriteSong(folder / "song.ogg", ogg);
  std::ofstream(folder / "song.ini") << "[song]\nname = " << spec.title << "\nartist = " << spec.artist << "\n";

  constexpr int kTicksPerBeat = 480;  // at 120 beats a minute: 960 ticks a second
  constexpr int kHardGreen = 84;
  std::string track;
  // Every track event starts with its delay in ticks, here 0. The zero is added as a character
  // because a string literal would end at it and append nothing.
  track += '\0';
  track += "\xFF\x03";
  PutVariableLength(track, 11);
  track += "PART GUITAR";
  track += '\0';
  track += "\xFF\x51\x03";
  // 500000 microseconds a beat is 120 beats a minute, whatever spec.bpm says; the ticks come from
  // seconds, so the times still match.
  PutBigEndian(track, 500000, 3);
  std::uint32_t at = 0;
  for (const double t : notes) {
    const auto tick = static_cast<std::uint32_t>(std::lround(t * 2 * kTicksPerBeat));
    // Delays count from the previous note's end, 60 ticks after its start: notes at 0.5 and 1.0 s
    // are ticks 480 and 960, so the second delay is 960 - 540 = 420. Notes must start at least 60
    // ticks (0.0625 s) apart, or the unsigned subtraction wraps.
    PutVariableLength(track, tick - at);
    track += "\x90";
    track += static_cast<char>(kHardGreen);
    track += static_cast<char>(100);
    PutVariableLength(track, 60);
    track += "\x80";
    track += static_cast<char>(kHardGreen);
    track += '\0';
    at = tick + 60;
  }
  track += '\0';
  track += "\xFF\x2F";
  track += '\0';
  std::string midi = "MThd";
  PutBigEndian(midi, 6, 4);
  PutBigEndian(midi, 0, 2);
  PutBigEndian(midi, 1, 2);
  PutBigEndian(midi, kTicksPerBeat, 2);
  midi += "MTrk";
  // The track's length precedes its bytes, so the track is completed first.
  PutBigEndian(midi, static_cast<std::uint32_t>(track.size()), 4);
  midi += track;
  std::ofstream(folder / "notes.mid", std::ios::binary) << midi;
  return notes;
}

}  // namespace Ryzo::Scripts::Import::Testing
