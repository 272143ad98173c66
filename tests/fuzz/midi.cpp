// Any bytes are either refused by the MIDI reader with a reason or read into tracks whose notes all have
// finite, non-negative times that never run backwards within a track, without reading past the input.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "import/chart/MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Ryzo::Scripts::Import::MidiFile;
  // An exact-size copy, so a read one byte past the input is caught.
  const std::vector<std::uint8_t> bytes(data, data + size);
  const auto result = MidiFile::Parse(bytes);
  if (const auto* error = std::get_if<std::string>(&result)) {
    if (error->empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const MidiFile& midi = std::get<MidiFile>(result);
  for (const auto& track : midi.Tracks()) {
    double previous = 0;
    for (const auto& note : track.noteOns) {
      const double seconds = midi.Seconds(note.tick);
      if (!std::isfinite(seconds) || seconds < previous || note.key > 127 || note.velocity < 1) std::abort();
      previous = seconds;
    }
  }
  return 0;
}
