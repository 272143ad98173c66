/*
 * Parses a MIDI file from bytes into tracks of note-ons and a map from ticks to seconds. Parse
 * checks the header, then walks the chunks and gives each track body to ReadTrack, which collects
 * notes and appends tempo changes to a list shared by all tracks. Once every track is read, that
 * list is sorted and turned into spans that Seconds searches. The first malformed item stops the
 * parse with a reason, so no half-read file is returned.
 */
#include "import/chart/MidiFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

namespace Ryzo::Scripts::Import {
namespace {

constexpr std::uint32_t kDefaultTempo = 500000;  // microseconds per quarter note until the first set-tempo

// A bounds-checked cursor over the file; every read says whether the bytes were there.
class ByteReader {
 public:
  // `base` is where `bytes` begins in the file, so a reader over one track body still reports
  // whole-file offsets.
  explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t base = 0) : _bytes(bytes), _base(base) {}

  std::size_t Offset() const { return _base + _at; }  // in the whole file, for messages
  std::size_t Left() const { return _bytes.size() - _at; }
  bool AtEnd() const { return _at == _bytes.size(); }

  std::optional<std::uint8_t> Byte() {
    if (AtEnd()) return std::nullopt;
    return _bytes[_at++];
  }
  std::optional<std::uint32_t> BigEndian(int width) {
    // Checked before the loop, so a failed read leaves the cursor where it was. Widths up to 4 fit
    // the 32-bit result.
    if (Left() < static_cast<std::size_t>(width)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | _bytes[_at++];
    return value;
  }
  // A variable-length quantity: at most four bytes of seven bits each.
  std::optional<std::uint32_t> VarLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = Byte();
      if (!byte) return std::nullopt;
      // The high bit says another byte follows: 0x83 0x60 gives 3 << 7 | 0x60 = 384 + 96 = 480.
      value = value << 7 | (*byte & 0x7Fu);
      if ((*byte & 0x80u) == 0) return value;
    }
    // The fourth byte still announced another one.
    return std::nullopt;
  }
  std::optional<std::span<const std::uint8_t>> Take(std::size_t count) {
    if (Left() < count) return std::nullopt;
    const auto taken = _bytes.subspan(_at, count);
    _at += count;
    return taken;
  }

 private:
  std::span<const std::uint8_t> _bytes;
  std::size_t _base;
  std::size_t _at = 0;
};

bool IsTag(std::span<const std::uint8_t> bytes, const char (&tag)[5]) {
  // Stops before the literal's terminating zero. With both ends given, a span of another length
  // compares unequal rather than being overrun.
  return std::equal(bytes.begin(), bytes.end(), tag, tag + 4,
                    [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
}

struct TempoChange {
  std::uint64_t tick = 0;
  std::uint32_t microsecondsPerQuarter = 0;
};

std::string At(int track, std::size_t offset, const std::string& what) {
  return "track " + std::to_string(track) + ", byte " + std::to_string(offset) + ": " + what;
}

// Reads the events of one track chunk; returns a reason on failure.
std::optional<std::string> ReadTrack(ByteReader in, int number, MidiFile::Track& track,
                                     std::vector<TempoChange>& tempo) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;  // 0: no running status
  bool named = false;
  while (!in.AtEnd()) {
    const std::size_t start = in.Offset();
    const auto delta = in.VarLength();
    if (!delta) return At(number, start, "delta time is cut off or longer than four bytes");
    // Deltas count from the previous event of whatever kind, so skipped events must still advance
    // the tick.
    tick += *delta;
    const std::size_t eventStart = in.Offset();
    const auto first = in.Byte();
    if (!first) return At(number, eventStart, "event missing after its delta time");
    std::uint8_t status = *first;
    bool firstIsData = false;
    // Running status: a first byte below 0x80 is already data, and the event reuses the last
    // channel status. The byte has been consumed, so it is kept as the first data byte for the
    // loop below.
    if (status < 0x80) {
      if (running == 0) return At(number, eventStart, "data byte without a status byte");
      status = running;
      firstIsData = true;
    }
    if (status == 0xFF) {
      const auto type = in.Byte();
      // A missing type or length carries through as nullopt, so the single test on `data` covers
      // all three reads.
      const auto length = type ? in.VarLength() : std::nullopt;
      const auto data = length ? in.Take(*length) : std::nullopt;
      if (!data) return At(number, eventStart, "meta event runs past the end of the track");
      if (*type == 0x51) {
        if (data->size() != 3) return At(number, eventStart, "set-tempo event is not three bytes long");
        // Three bytes, high one first: 07 A1 20 is 0x07A120 = 500000 microseconds per quarter
        // note, or 120 quarters a minute.
        tempo.push_back({tick, static_cast<std::uint32_t>((*data)[0] << 16 | (*data)[1] << 8 | (*data)[2])});
      } else if (*type == 0x03 && !named) {
        track.name.assign(data->begin(), data->end());
        named = true;
      } else if (*type == 0x2F) {
        return std::nullopt;  // end of track: whatever follows inside the chunk is padding
      }
      // Meta and system-exclusive events cancel running status, so the next event must bring its
      // own status byte.
      running = 0;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      const auto length = in.VarLength();
      if (!length || !in.Take(*length))
        return At(number, eventStart, "system-exclusive event runs past the end of the track");
      running = 0;
      continue;
    }
    if (status >= 0xF0) return At(number, eventStart, "system message that a file cannot hold");
    const int kind = status >> 4;
    // Program change (0xC) and channel pressure (0xD) carry one data byte, the other channel
    // messages two.
    const int dataCount = (kind == 0xC || kind == 0xD) ? 1 : 2;
    std::uint8_t data[2] = {};
    for (int i = 0; i < dataCount; ++i) {
      const auto byte = (i == 0 && firstIsData) ? std::optional<std::uint8_t>(*first) : in.Byte();
      if (!byte) return At(number, eventStart, "channel event runs past the end of the track");
      // A byte with the high bit set is a status byte; taking it as data would put the rest of the
      // track out of step.
      if (*byte >= 0x80) return At(number, eventStart, "channel event is missing a data byte");
      data[i] = *byte;
    }
    running = status;
    // Status 0x93 is a note-on (kind 9) on channel 3.
    if (kind == 0x9 && data[1] > 0) track.noteOns.push_back({tick, status & 0x0F, data[0], data[1]});
  }
  return std::nullopt;  // a track that ends without its end-of-track event still holds its events
}

}  // namespace

std::variant<MidiFile, std::string> MidiFile::Parse(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  const auto tag = in.Take(4);
  if (!tag || !IsTag(*tag, "MThd")) return std::string("not a MIDI file: no MThd header");
  const auto headerLength = in.BigEndian(4);
  if (!headerLength || *headerLength < 6) return std::string("MIDI header is shorter than six bytes");
  // Takes the declared length, not just six bytes, so a longer header's extra bytes are passed
  // over and the cursor lands on the first chunk.
  const auto header = in.Take(*headerLength);
  if (!header) return std::string("MIDI header runs past the end of the file");
  ByteReader fields(*header);
  // The length check above leaves at least six bytes, so none of these three two-byte reads can
  // come back empty.
  const std::uint32_t format = *fields.BigEndian(2), trackCount = *fields.BigEndian(2), division = *fields.BigEndian(2);
  if (format > 2) return "unknown MIDI format " + std::to_string(format);
  if (format == 2) return std::string("MIDI format 2 (independent sequences) holds no single song");
  if (trackCount == 0) return std::string("MIDI file has no tracks");
  if (format == 0 && trackCount != 1) return std::string("MIDI format 0 with more than one track");

  double secondsPerTickFixed = 0;  // SMPTE time: ticks of fixed length, tempo events do not apply
  if (division & 0x8000u) {
    // The high byte is the frame rate as a negative signed number: division 0xE728 gives -25, so
    // 25 frames per second, with 0x28 = 40 ticks each, or 1 ms per tick.
    const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
    const int ticksPerFrame = static_cast<int>(division & 0xFFu);
    if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
      return "SMPTE division of " + std::to_string(framesPerSecond) + " frames per second";
    if (ticksPerFrame == 0) return std::string("SMPTE division of zero ticks per frame");
    // 29 stands for the 29.97 frames per second of NTSC video.
    const double rate = framesPerSecond == 29 ? 30000.0 / 1001.0 : framesPerSecond;
    secondsPerTickFixed = 1.0 / (rate * ticksPerFrame);
  } else if (division == 0) {
    return std::string("MIDI division of zero ticks per quarter note");
  }

  MidiFile file;
  file._format = static_cast<int>(format);
  std::vector<TempoChange> tempo;
  // Counts track chunks only, so a skipped chunk does not use up one of the header's tracks.
  while (file._tracks.size() < trackCount) {
    const int number = static_cast<int>(file._tracks.size()) + 1;
    const auto chunkTag = in.Take(4);
    const auto length = chunkTag ? in.BigEndian(4) : std::nullopt;
    if (!length) return "file ends before track " + std::to_string(number) + " of " + std::to_string(trackCount);
    const std::size_t bodyStart = in.Offset();
    const auto body = in.Take(*length);
    if (!body) return "track " + std::to_string(number) + " runs past the end of the file";
    if (!IsTag(*chunkTag, "MTrk")) continue;  // chunks of other kinds are skipped, as the format asks
    Track track;
    if (auto error = ReadTrack(ByteReader(*body, bodyStart), number, track, tempo)) return *error;
    file._tracks.push_back(std::move(track));
  }

  if (secondsPerTickFixed > 0) {
    file._tempo.push_back({0, 0, secondsPerTickFixed});
    return file;
  }
  // Tempo events of all tracks form one map; at equal ticks the later event wins.
  std::stable_sort(tempo.begin(), tempo.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
  const double ticksPerQuarter = division;
  // A span at tick 0 must exist before any change is added, as Seconds relies on one starting at
  // or before every tick.
  file._tempo.push_back({0, 0, kDefaultTempo / 1e6 / ticksPerQuarter});
  for (const auto& change : tempo) {
    TempoSpan& last = file._tempo.back();
    const double secondsPerTick = change.microsecondsPerQuarter / 1e6 / ticksPerQuarter;
    // Replaces the rate instead of adding an empty span; a change at tick 0 overwrites the default
    // this way.
    if (change.tick == last.fromTick) {
      last.secondsPerTick = secondsPerTick;
      continue;
    }
    // Time so far at the old tempo: with 480 ticks per quarter and the default tempo, a change at
    // tick 960 starts at 960 * 0.5 / 480 = 1.0 s.
    const double seconds = last.fromSeconds + static_cast<double>(change.tick - last.fromTick) * last.secondsPerTick;
    file._tempo.push_back({change.tick, seconds, secondsPerTick});
  }
  return file;
}

std::variant<MidiFile, std::string> MidiFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot open " + path.filename().string();
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return "cannot read " + path.filename().string();
  return Parse(bytes);
}

double MidiFile::Seconds(std::uint64_t tick) const {
  if (_tempo.empty()) return 0;  // a file that was never read
  // Finds the first span starting after the tick; the one before it holds the tick. A tick exactly
  // on a change belongs to the new span, and ticks past the last change run on at its tempo.
  const auto after = std::upper_bound(_tempo.begin(), _tempo.end(), tick,
                                      [](std::uint64_t t, const TempoSpan& span) { return t < span.fromTick; });
  const TempoSpan& span = *std::prev(after);
  return span.fromSeconds + static_cast<double>(tick - span.fromTick) * span.secondsPerTick;
}

}  // namespace Ryzo::Scripts::Import
