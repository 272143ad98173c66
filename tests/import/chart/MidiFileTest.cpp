// The MIDI reader: the tempo map turned into seconds, running status, note-offs in disguise, and
// malformed files refused with a reason instead of read past their end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "import/chart/MidiFile.h"

namespace Ryzo::Scripts::Import {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// Runs the MIDI reader on fixture files and on small files assembled byte by byte in OneTrack,
// then compares the keys and times of the note-ons. The reader returns either a MidiFile or a
// reason as text; Parsed unwraps the first kind, and the malformed cases look for a phrase in the
// second. Parsed returns a reference into the result it was given, so each test stores that result
// in a named variable first. A file that cannot be opened yields no bytes here, not an error.
std::vector<std::uint8_t> FixtureBytes(const char* name) {
  std::ifstream in(std::string(PH_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed parse is recorded without stopping the test, and the caller gets an empty file instead.
// Callers therefore assert the number of tracks before they index into them.
const MidiFile& Parsed(const std::variant<MidiFile, std::string>& result) {
  if (const auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
  // Static, so that the reference returned after a failure outlives the call.
  static const MidiFile empty{};
  return std::holds_alternative<MidiFile>(result) ? std::get<MidiFile>(result) : empty;
}

// Notes hold ticks, and only the file knows its tempo map, so midi must be the file that track
// belongs to.
std::vector<double> Seconds(const MidiFile& midi, const MidiFile::Track& track) {
  std::vector<double> seconds;
  for (const auto& note : track.noteOns) seconds.push_back(midi.Seconds(note.tick));
  return seconds;
}

std::vector<int> Keys(const MidiFile::Track& track) {
  std::vector<int> keys;
  for (const auto& note : track.noteOns) keys.push_back(note.key);
  return keys;
}

TEST(MidiFile, ReadsTracksAndTurnsTicksIntoSecondsThroughTheTempoMap) {
  const auto result = MidiFile::Read(std::string(PH_FIXTURES) + "/import/tempo.mid");
  const MidiFile& midi = Parsed(result);
  ASSERT_EQ(midi.Tracks().size(), 3u);
  EXPECT_EQ(midi.Format(), 1);
  EXPECT_EQ(midi.Tracks()[0].name, "tempo");
  EXPECT_EQ(midi.Tracks()[2].name, "PART GUITAR");
  const auto& guitar = midi.Tracks()[2];
  // The velocity-0 note-on at 0.625 s is a note-off; 98 and 84 come by running status.
  EXPECT_THAT(Keys(guitar), ElementsAre(96, 97, 98, 84, 99, 101, 84, 100));
  // 120 BPM to tick 960, 60 BPM after, set in another track than the notes.
  EXPECT_THAT(Seconds(midi, guitar), Pointwise(DoubleNear(1e-9), {0.0, 0.5, 0.5, 0.5, 1.0, 1.0, 1.25, 2.0}));

  // With an SMPTE division the header itself fixes the length of a tick, so no tempo enters into
  // these times.
  const auto smpte = MidiFile::Parse(FixtureBytes("fuzz/midi/smpte.mid"));
  const MidiFile& frames = Parsed(smpte);
  ASSERT_EQ(frames.Tracks().size(), 1u);
  EXPECT_THAT(Seconds(frames, frames.Tracks()[0]), Pointwise(DoubleNear(1e-9), {0.0, 0.48, 0.96}));
}

// A file of one track: the header, then "MTrk" with the given events.
std::vector<std::uint8_t> OneTrack(std::vector<std::uint8_t> events, std::uint16_t division = 480) {
  // The header takes 14 bytes: an eight-byte chunk head, then format 0, one track and the
  // division, high byte first. Tests below patch it by offset, byte 9 being the low byte of the
  // format and offset 14 the start of the track chunk.
  std::vector<std::uint8_t> bytes = {'M',
                                     'T',
                                     'h',
                                     'd',
                                     0,
                                     0,
                                     0,
                                     6,
                                     0,
                                     0,
                                     0,
                                     1,
                                     static_cast<std::uint8_t>(division >> 8),
                                     static_cast<std::uint8_t>(division)};
  // Counts the event bytes alone, without the eight bytes of the chunk head.
  const auto length = static_cast<std::uint32_t>(events.size());
  bytes.insert(bytes.end(),
               {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  bytes.insert(bytes.end(), events.begin(), events.end());
  return bytes;
}

TEST(MidiFile, RefusesMalformedFilesWithAReason) {
  // Most cases spoil one detail of a file that is otherwise well formed. In "missing data byte"
  // 0x80 stands where the velocity belongs, but a data byte never has its high bit set. In "status
  // lost after a meta event" the text event cancels running status, so 62 has no note-on to belong
  // to.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 6}, "no MThd"},
      {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}, "shorter than six"},
      {"header past the end", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}, "past the end of the file"},
      {"no track chunk", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1, 0xE0}, "before track 1 of 1"},
      {"track past the end",
       [] {
         // The chunk still announces four event bytes, but only three are left.
         auto b = OneTrack({0, 0x90, 60, 100});
         b.pop_back();
         return b;
       }(),
       "runs past the end of the file"},
      {"format 2",
       [] {
         auto b = OneTrack({});
         b[9] = 2;
         return b;
       }(),
       "format 2"},
      {"zero division", OneTrack({}, 0), "zero ticks"},
      {"data before any status", OneTrack({0, 60, 100}), "without a status"},
      {"status lost after a meta event", OneTrack({0, 0x90, 60, 100, 0, 0xFF, 0x01, 0, 0, 62, 100}),
       "without a status"},
      {"note cut off", OneTrack({0, 0x90, 60}), "past the end of the track"},
      {"missing data byte", OneTrack({0, 0x90, 60, 0x80}), "missing a data byte"},
      {"five-byte delta", OneTrack({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100}), "longer than four"},
      {"meta past the end", OneTrack({0, 0xFF, 0x01, 10, 'a'}), "meta event runs past"},
      {"tempo of two bytes", OneTrack({0, 0xFF, 0x51, 2, 0x07, 0xA1}), "three bytes"},
      {"sysex past the end", OneTrack({0, 0xF0, 5, 1}), "system-exclusive"},
      {"real-time byte", OneTrack({0, 0xF8}), "cannot hold"},
  };
  for (const auto& c : cases) {
    const auto result = MidiFile::Parse(c.bytes);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.what;
    EXPECT_THAT(std::get<std::string>(result), HasSubstr(c.reason)) << c.what;
  }
}

TEST(MidiFile, EveryCutOfAFileIsReadOrRefusedWithoutReadingPastIt) {
  const auto bytes = FixtureBytes("import/tempo.mid");
  // Without bytes the loop below would not run once, and the test would pass having checked
  // nothing.
  ASSERT_FALSE(bytes.empty());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // A copy of exactly this length, so a read past it is a fault the sanitizers see.
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    const auto result = MidiFile::Parse(cut);
    // No cut may parse, not even one that falls between two chunks: the header announces its
    // number of tracks, and one of them is then absent.
    EXPECT_TRUE(std::holds_alternative<std::string>(result)) << "cut at " << length;
  }
}

TEST(MidiFile, SkipsChunksOfOtherKindsAndKeepsEventsOfATrackWithoutItsEnd) {
  // The second delta, 0x60, is 96 ticks. With no tempo event the default of 120 BPM holds, so at
  // 480 ticks to the quarter that is 96 / 480 * 0.5 = 0.1 s.
  auto bytes = OneTrack({0, 0x90, 60, 100, 0x60, 62, 100});  // running status, no end-of-track event
  const std::vector<std::uint8_t> alien = {'X', 'F', 'I', 'H', 0, 0, 0, 2, 7, 7};
  // Goes in between the header and the track. The header still announces one track, so the reader
  // must step over the foreign chunk by its length of two without counting it.
  bytes.insert(bytes.begin() + 14, alien.begin(), alien.end());
  const auto result = MidiFile::Parse(bytes);
  const MidiFile& midi = Parsed(result);
  ASSERT_EQ(midi.Tracks().size(), 1u);
  EXPECT_THAT(Keys(midi.Tracks()[0]), ElementsAre(60, 62));
  EXPECT_THAT(Seconds(midi, midi.Tracks()[0]), Pointwise(DoubleNear(1e-9), {0.0, 0.1}));  // 96 ticks at 120 BPM
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
