#pragma once
// The game's sound effects, synthesized like the songs: short, unpitched or inharmonic so that they sit in
// no key and never clash with a song, and mastered well under the music (each one's peak is far below
// the songs' true peak of -1 dBTP). Mono 16-bit WAV, decoded whole by the game: a lossless file starts
// and ends on exact silence, which a lossy codec's priming and pre-echo would not keep.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace compose {

struct Effect {
  std::string_view name;       // the file's stem, and the game's sound name
  std::vector<float> samples;  // mono, kSampleRate
};

// Every effect, in a fixed order; the same samples on every build.
std::vector<Effect> RenderEffects();

// Writes <dir>/<name>.wav for every effect, each file replaced atomically; false with `error` set when one
// could not be written.
bool WriteEffects(const std::filesystem::path& dir, std::string& error);

}  // namespace compose
