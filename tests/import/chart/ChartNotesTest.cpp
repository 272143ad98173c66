// From a chart's MIDI to the notes of one difficulty: the guitar track, the keys, chords and thinning.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/chart/ChartFolder.h"
#include "import/chart/ChartNotes.h"
#include "import/chart/SongIni.h"

namespace Ryzo::Scripts::Import {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// Checks the steps from parsed MIDI to tile times: choosing the guitar track, reading one
// difficulty's fret keys as seconds, merging chords and thinning close notes, and beside them the
// song.ini parser. The charts come from a fixture file or from bytes that Tracks builds, and both
// go through the real MIDI reader. GuitarTrack hands back a pointer into the MidiFile, so a test
// keeps the file in a local for as long as it uses the track.
MidiFile Fixture() {
  auto result = MidiFile::Read(std::string(PH_FIXTURES) + "/import/tempo.mid");
  EXPECT_TRUE(std::holds_alternative<MidiFile>(result));
  return std::get<MidiFile>(std::move(result));
}

// A file of the given tracks, each a name (none when empty) and note-on keys one quarter note apart.
MidiFile Tracks(std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tracks) {
  // Format 1 with 0x01E0 = 480 ticks to the quarter note. Only the low byte of the track count is
  // filled in, which limits a file to 255 tracks.
  std::vector<std::uint8_t> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<std::uint8_t>(tracks.size()),
                                     1,   0xE0};
  for (const auto& [name, keys] : tracks) {
    std::vector<std::uint8_t> events;
    if (!name.empty()) {
      // Delta 0, then the track-name meta event. Its length is a variable-length number written as
      // one byte, so a name must stay under 128 characters.
      events.insert(events.end(), {0, 0xFF, 0x03, static_cast<std::uint8_t>(name.size())});
      events.insert(events.end(), name.begin(), name.end());
    }
    // 0x83 0x60 is the delta 3 * 128 + 96 = 480 ticks, so even the first key sounds one quarter
    // note into the track, not at 0.
    for (std::uint8_t key : keys) events.insert(events.end(), {0x83, 0x60, 0x90, key, 100});
    // The chunk length is kept in one byte, so a track's events must not exceed 255 bytes; each
    // key takes five of them.
    const auto length = static_cast<std::uint8_t>(events.size());
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0, 0, 0, length});
    bytes.insert(bytes.end(), events.begin(), events.end());
  }
  auto result = MidiFile::Parse(bytes);
  EXPECT_TRUE(std::holds_alternative<MidiFile>(result));
  // The EXPECT above does not stop a failed parse; std::get then throws, which ends the test.
  return std::get<MidiFile>(std::move(result));
}

TEST(ChartNotes, EachDifficultyReadsItsOwnFiveKeysOfTheGuitarTrack) {
  const MidiFile midi = Fixture();
  const auto track = GuitarTrack(midi);
  ASSERT_TRUE(std::holds_alternative<const MidiFile::Track*>(track));
  const MidiFile::Track& guitar = *std::get<const MidiFile::Track*>(track);
  EXPECT_EQ(guitar.name, "PART GUITAR");  // the bass track also has fret notes; the name decides
  // Both notes of the chord at 0.5 s are expected, because chords are merged in a later step.
  EXPECT_THAT(FretNoteTimes(midi, guitar, Difficulty::Expert),
              Pointwise(DoubleNear(1e-9), {0.0, 0.5, 0.5, 1.0, 2.0}));  // key 101 is no fret
  EXPECT_THAT(FretNoteTimes(midi, guitar, Difficulty::Hard), Pointwise(DoubleNear(1e-9), {0.5, 1.25}));
  EXPECT_TRUE(FretNoteTimes(midi, guitar, Difficulty::Easy).empty());

  const struct {
    Difficulty difficulty;
    std::uint8_t lowest, highest;
  } ranges[] = {{Difficulty::Easy, 60, 64},
                {Difficulty::Medium, 72, 76},
                {Difficulty::Hard, 84, 88},
                {Difficulty::Expert, 96, 100}};
  for (const auto& r : ranges) {
    // For Easy the keys are 59, 60, 64 and 65: both ends of the range count and their outer
    // neighbours do not, which leaves two.
    const MidiFile edges =
        Tracks({{"", {std::uint8_t(r.lowest - 1), r.lowest, r.highest, std::uint8_t(r.highest + 1)}}});
    EXPECT_EQ(FretNoteTimes(edges, edges.Tracks()[0], r.difficulty).size(), 2u) << int(r.lowest);
  }
}

TEST(ChartNotes, TheGuitarTrackIsNamedOrTheOnlyOneWithFretNotes) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tracks;
    int expected;  // track index, or -1 for a reason
    const char* reason;
  } cases[] = {
      {"named among others", {{"PART BASS", {96}}, {"PART GUITAR", {60}}, {"PART DRUMS", {97}}}, 1, ""},
      {"the only one with frets", {{"tempo", {}}, {"keys", {50, 110}}, {"", {84}}}, 2, ""},
      {"two unnamed with frets", {{"", {96}}, {"PART BASS", {60}}}, -1, "none is named PART GUITAR"},
      {"no frets anywhere", {{"", {40, 41}}}, -1, "no track holds guitar notes"},
  };
  for (const auto& c : cases) {
    const MidiFile midi = Tracks(c.tracks);
    const auto track = GuitarTrack(midi);
    if (c.expected < 0) {
      ASSERT_TRUE(std::holds_alternative<std::string>(track)) << c.what;
      EXPECT_THAT(std::get<std::string>(track), HasSubstr(c.reason)) << c.what;
    } else {
      ASSERT_TRUE(std::holds_alternative<const MidiFile::Track*>(track)) << c.what;
      // Compares addresses, not contents: the result must be the very track inside midi.
      EXPECT_EQ(std::get<const MidiFile::Track*>(track), &midi.Tracks()[static_cast<std::size_t>(c.expected)])
          << c.what;
    }
  }
}

TEST(ChartNotes, ChordsAreOneNoteAndCloseNotesAreThinnedKeepingTheFirst) {
  // A strummed chord spreads over a few milliseconds; 8 ms apart are two notes.
  EXPECT_THAT(MergeChords(std::vector{1.0, 1.002, 1.004, 1.5, 1.508}), ElementsAre(1.0, 1.5, 1.508));
  // The gap is measured from the last note kept, not from the last one seen. On Expert 0.1 is
  // dropped, and 0.18 stays although it is only 0.08 after the dropped note, because it is 0.18
  // after 0.0. On Easy 0.6 is the first note far enough from 0.0, then 0.9 is too close to 0.6 and
  // 1.3 is not.
  const std::vector notes = {0.0, 0.1, 0.18, 0.38, 0.6, 0.9, 1.3};
  const struct {
    Difficulty difficulty;
    std::vector<double> kept;
  } cases[] = {{Difficulty::Expert, {0.0, 0.18, 0.38, 0.6, 0.9, 1.3}},
               {Difficulty::Hard, {0.0, 0.38, 0.6, 0.9, 1.3}},
               {Difficulty::Medium, {0.0, 0.38, 0.9, 1.3}},
               {Difficulty::Easy, {0.0, 0.6, 1.3}}};
  for (const auto& c : cases)
    EXPECT_THAT(ThinToGap(notes, TileGap(c.difficulty)), Pointwise(DoubleNear(1e-12), c.kept)) << TileGap(c.difficulty);
  // A spacing of exactly the gap, a hair short once ticks became seconds, still counts as far enough.
  EXPECT_THAT(ThinToGap(std::vector{1.0, 1.2 - 1e-12}, 0.2), ElementsAre(1.0, 1.2 - 1e-12));
}

TEST(SongIni, ReadsTheSongSectionLeniently) {
  // The cases cover a byte order mark, CRLF line ends, any letter case and stray spaces. The delay
  // is written in milliseconds and read as seconds, so 250 gives 0.25; one that is no number gives
  // 0. A name wins over a title even when the title comes later, and keys outside the song section
  // are ignored.
  const struct {
    const char* text;
    const char* title;
    const char* artist;
    double delay;
  } cases[] = {
      {"[song]\nname = Chaos God\nartist = Muldjord\n", "Chaos God", "Muldjord", 0},
      {"\xEF\xBB\xBF[Song]\r\n  NAME=Loud  \r\nArtist =  Band\r\nDelay = 250\r\n", "Loud", "Band", 0.25},
      {"[song]\ntitle = Fallback\n; delay = 100\ndelay = -40\n", "Fallback", "", -0.04},
      {"[song]\nname = Named\ntitle = Other\ndelay = soon\n", "Named", "", 0},
      {"[other]\nname = Not this\n[ song ]\nartist = A\n", "", "A", 0},
      {"name = Outside any section\n", "", "", 0},
  };
  for (const auto& c : cases) {
    const SongIni ini = SongIni::Parse(c.text);
    EXPECT_EQ(ini.title, c.title) << c.text;
    EXPECT_EQ(ini.artist, c.artist) << c.text;
    EXPECT_DOUBLE_EQ(ini.delaySeconds, c.delay) << c.text;
  }
}

}  // namespace
}  // namespace Ryzo::Scripts::Import
