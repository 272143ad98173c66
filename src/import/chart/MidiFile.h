#pragma once
// A standard MIDI file, read strictly: the header, every track's note-ons and name, and the tempo map that
// turns ticks into seconds. Malformed input is refused with a one-line reason; the reader never looks past
// the bytes it was given.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace Ryzo::Scripts::Import {

class MidiFile {
 public:
  struct NoteOn {
    std::uint64_t tick = 0;  // ticks from the start of the track
    int channel = 0;         // 0 to 15
    int key = 0;             // 0 to 127
    int velocity = 0;        // 1 to 127 (a note-on of velocity 0 is a note-off and is not kept)
  };
  struct Track {
    std::string name;             // the first track-name meta event, empty without one
    std::vector<NoteOn> noteOns;  // in file order, so by tick
  };

  // The file in `bytes`, or why it cannot be read.
  static std::variant<MidiFile, std::string> Parse(std::span<const std::uint8_t> bytes);
  // The file at `path`, or why it cannot be read (including a failed read).
  static std::variant<MidiFile, std::string> Read(const std::filesystem::path& path);

  int Format() const { return _format; }  // 0 or 1 (2, independent sequences, is refused)
  const std::vector<Track>& Tracks() const { return _tracks; }
  // Seconds from the start of the song at `tick`, through every set-tempo event of every track.
  double Seconds(std::uint64_t tick) const;

 private:
  struct TempoSpan {
    std::uint64_t fromTick = 0;
    double fromSeconds = 0;
    double secondsPerTick = 0;
  };

  int _format = 0;
  std::vector<Track> _tracks;
  std::vector<TempoSpan> _tempo;  // by tick; the first starts at tick 0
};

}  // namespace Ryzo::Scripts::Import
