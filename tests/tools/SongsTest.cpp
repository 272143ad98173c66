// Checks on every song the build composes: the set as a whole, each beat map against the level rules and
// against the music, and the audio itself (levels, tempo and onsets as aubio hears them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "SongAnalysis.h"
#include "SongFiles.h"
#include "levels/BeatMapCheck.h"

namespace songs {
namespace {

// Four beats of 60 / tempo seconds each: 2 s at 120 BPM. The tempo must not be zero, which is what
// a song without a recipe has.
double BarSeconds(const Song& song) { return 240.0 / song.tempo; }

struct Span {
  std::string kind;
  double start, end;  // seconds
};

// Lays the recipe's sections end to end from time 0, each starting on the exact double that ends
// the one before. At 120 BPM, sections of 4 and 8 bars span 0 to 8 s and 8 to 24 s.
std::vector<Span> Sections(const Song& song) {
  std::vector<Span> out;
  double t = 0.0;
  for (const auto& s : song.sections) {
    out.push_back({s.kind, t, t + s.bars * BarSeconds(song)});
    t = out.back().end;
  }
  return out;
}

// The mix figures of a song's full version, computed once per test process.
struct Figures {
  std::string problem;
  double lufs = 0.0, sideUnderMidDb = 0.0, presenceDb = 0.0;
  std::vector<double> shape;  // third-octave spectrum
};

// A version that fails to load leaves the figures at zero and only sets problem, so callers check
// problem before they use a number. LoadVersion takes its own lock while this one is held; it
// never calls back here, so the two cannot deadlock.
const Figures& FiguresOf(const Song& song) {
  static std::map<std::string, Figures> cache;
  static std::mutex lock;
  std::lock_guard guard(lock);
  auto [it, fresh] = cache.try_emplace(song.assetID);
  Figures& figures = it->second;
  if (!fresh) return figures;
  const Version& full = LoadVersion(song, false);
  figures.problem = full.problem;
  if (!full.problem.empty()) return figures;
  figures.lufs = IntegratedLufs(full.audio);
  figures.sideUnderMidDb = SideUnderMidDb(full.audio);
  const Spectrum spectrum = AverageSpectrum(full.audio);
  // A difference of decibels is a ratio of energies: -8 means the 2-6 kHz band holds about a sixth
  // of the energy between 250 Hz and 2 kHz.
  figures.presenceDb = spectrum.BandDb(2000.0, 6000.0) - spectrum.BandDb(250.0, 2000.0);
  figures.shape = spectrum.ThirdOctaveShape();
  return figures;
}

TEST(SongSet, CatalogueHasTheBuiltInAndDownloadableSongs) {
  const auto& all = AllSongs();
  std::map<std::string, int> builtinPerKind;
  int downloadable = 0, special = 0;
  double slowest = 1e9, fastest = 0;
  std::set<double> tempos;
  for (const Song& song : all) {
    SCOPED_TRACE(song.assetID);
    EXPECT_EQ(song.assetID, song.songName + " - " + song.author);
    // The id becomes file names and archive entry names in LoadVersion, so only plain characters
    // pass. The lambda takes unsigned char because std::isalnum is undefined for negative values.
    EXPECT_TRUE(std::all_of(song.assetID.begin(), song.assetID.end(), [](unsigned char c) {
      return std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.';
    }));
    EXPECT_TRUE(song.musicKind == "Pop" || song.musicKind == "Edm" || song.musicKind == "More");
    EXPECT_EQ(song.urlPathFullSong, "");  // the catalogue builds the addresses from its base address
    EXPECT_EQ(song.urlPathDemo, "");
    EXPECT_GT(song.tempo, 0.0) << "no recipe";
    if (song.isBuiltin) {
      ++builtinPerKind[song.musicKind];
    } else {
      ++downloadable;
    }
    special += song.isSpecialSong;
    slowest = std::min(slowest, song.tempo);
    fastest = std::max(fastest, song.tempo);
    tempos.insert(song.tempo);
  }
  for (const char* kind : {"Pop", "Edm", "More"}) EXPECT_GE(builtinPerKind[kind], 2) << kind;
  EXPECT_GE(downloadable, 2);
  EXPECT_GE(special, 1);
  EXPECT_LE(special, 2);
  EXPECT_GE(slowest, 90.0);
  EXPECT_LE(fastest, 170.0);
  EXPECT_LE(slowest, 95.0) << "tempos should reach down to about 90 BPM";
  EXPECT_GE(fastest, 165.0) << "tempos should reach up to about 170 BPM";
  EXPECT_EQ(tempos.size(), all.size()) << "every song has its own tempo";
}

TEST(SongSet, LoudnessIsSimilarAcrossSongs) {
  double quietest = 0, loudest = -100;
  for (const Song& song : AllSongs()) {
    const Figures& figures = FiguresOf(song);
    ASSERT_EQ(figures.problem, "");
    quietest = std::min(quietest, figures.lufs);
    loudest = std::max(loudest, figures.lufs);
  }
  // Tighter than the per-song target of -14 within 1: songs at -13.2 and -14.8 both pass that test
  // but are 1.6 apart and fail here.
  EXPECT_LT(loudest - quietest, 1.0);
}

// Each song has an instrument set of its own: no two share a spectral shape.
TEST(SongSet, NoTwoSongsSoundAlike) {
  const auto& all = AllSongs();
  std::printf("%-40s %7s %7s %7s\n", "song", "LUFS", "side", "pres.");
  for (const Song& song : all) {
    const Figures& f = FiguresOf(song);
    ASSERT_EQ(f.problem, "") << song.assetID;
    std::printf("%-40s %7.1f %7.1f %7.1f\n", song.assetID.c_str(), f.lufs, f.sideUnderMidDb, f.presenceDb);
  }
  double closest = 1e9;
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const double distance = ShapeDistanceDb(FiguresOf(all[i]).shape, FiguresOf(all[j]).shape);
      closest = std::min(closest, distance);
      EXPECT_GE(distance, 1.75) << all[i].assetID << " and " << all[j].assetID << " have near-identical spectra";
    }
  }
  std::printf("closest spectra: %.1f dB apart\n", closest);
}

// Runs each test once per song. The parameter is an assetID from SongIDs, which takes them from
// AllSongs, so FindSong does not return null here.
class SongTest : public ::testing::TestWithParam<std::string> {
 protected:
  const Song& song() const { return *FindSong(GetParam()); }
};

// The conditions the level builder and its layout rely on, plus what makes a map playable.
std::vector<std::string> LevelProblems(const BeatMapText& map, double audioSeconds) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& text) { problems.push_back(text); };
  const Table* tiles = map.Mark("Tile");
  const Table* switches = map.Mark("Switch");
  const Table* range = map.Mark("Song Range");
  if (!tiles || tiles->rows.empty()) return {"no tiles"};
  if (!switches || switches->rows.empty()) problem("no switches");
  if (!range || range->rows.empty()) problem("no song range");
  if (!map.Mark("Decor") || map.Mark("Decor")->rows.empty()) problem("no decorations");
  for (const char* mark : {"Tile", "Switch", "Decor", "High Light Range", "Song Range"}) {
    if (!map.Mark(mark)) problem(std::string("no mark ") + mark);
  }
  // The checks below dereference the marks and read their first rows, so they run only when
  // nothing is missing.
  if (!problems.empty()) return problems;
  const std::vector<std::string> tileColumns{"timestamp", "action", "colorChange", "dropBeat"};
  if (tiles->columns != tileColumns) problem("tile columns differ");
  const auto times = tiles->Column("timestamp");
  if (times.front() <= 0.0) problem("the first tile is not after 0");
  for (size_t i = 1; i < times.size(); ++i) {
    // The 1e-9 absorbs rounding: 1.4 - 1.2 comes out just under 0.2 in doubles.
    if (times[i] - times[i - 1] < 0.2 - 1e-9) problem("tiles closer than 0.2 s at " + std::to_string(times[i]));
  }
  if (times.back() >= audioSeconds) problem("a tile after the end of the audio");
  for (double t : switches->Column("timestamp")) {
    const double index = FractionalTileIndex(times, t);
    // The start tile has index 0, so a switch must round to 1 or more: 0.4 rounds to 0 and is
    // reported, 0.6 rounds to 1 and passes.
    if (std::nearbyint(index) < 1) problem("a switch on the start tile at " + std::to_string(t));
  }
  for (double type : switches->Column("type")) {
    if (type != 0 && type != 1 && type != 2) problem("switch type " + std::to_string(type));
  }
  const auto sides = map.Mark("Decor")->Column("side");
  for (size_t i = 1; i < sides.size(); ++i) {
    if (sides[i] == sides[i - 1]) problem("decorations on the same side twice in a row");
  }
  const auto r = range->Column("timestamp");
  // The range ends at its start plus its length plus its closing fade: 0 + 117 + 3 gives 120 s.
  // That must match runDuration within 10 ms, and the last tile must not come after the fade
  // begins.
  const double end = r[0] + range->Column("length")[0] + range->Column("endStopLength")[0];
  if (range->Column("startBeginLength")[0] <= 0 || range->Column("endStopLength")[0] <= 0) problem("no fades");
  if (std::fabs(end - map.runDuration) > 0.01) problem("the song range does not end with the run");
  if (range->Column("scaleVolume")[0] <= 0 || range->Column("scaleVolume")[0] > 1) problem("song range volume");
  if (times.back() > r[0] + range->Column("length")[0]) problem("tiles inside the fade-out");
  if (std::fabs(map.runDuration - audioSeconds) > 0.05) problem("run duration differs from the audio length");
  return problems;
}

TEST_P(SongTest, BothVersionsPassTheLevelRules) {
  for (bool demo : {false, true}) {
    const Version& v = LoadVersion(song(), demo);
    SCOPED_TRACE(v.id);
    ASSERT_EQ(v.problem, "");
    EXPECT_EQ(Ryzo::Scripts::Levels::BeatMapCheck::Problems(v.beatMap), std::vector<std::string>{});
    const auto map = ReadBeatMap(v.beatMap);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->bpm, song().tempo);
    EXPECT_EQ(map->audioStartTime, 0.0);
    EXPECT_EQ(map->songName, song().songName);
    EXPECT_EQ(map->authorName, song().author);
    EXPECT_EQ(LevelProblems(*map, v.audio.Seconds()), std::vector<std::string>{});
  }
}

TEST_P(SongTest, AudioIsCleanStereoOfTheRightLength) {
  for (bool demo : {false, true}) {
    const Version& v = LoadVersion(song(), demo);
    SCOPED_TRACE(v.id);
    ASSERT_EQ(v.problem, "");
    EXPECT_EQ(v.audio.sampleRate, 44100);
    EXPECT_EQ(v.audio.channels, 2);
    EXPECT_LT(PeakDb(v.audio), -1.0);
    EXPECT_LT(DcOffset(v.audio), 1e-3);
    if (demo) {
      EXPECT_GE(v.audio.Seconds(), 20.0);
      EXPECT_LE(v.audio.Seconds(), 30.0);
    } else {
      EXPECT_GE(v.audio.Seconds(), 90.0);
      EXPECT_LE(v.audio.Seconds(), 150.0);
    }
  }
}

TEST_P(SongTest, TilesLieOnOnsetsAubioHears) {
  const Version& full = LoadVersion(song(), false);
  ASSERT_EQ(full.problem, "");
  const auto map = ReadBeatMap(full.beatMap);
  ASSERT_TRUE(map && map->Mark("Tile"));
  const auto onsets = AubioOnsets(full.audio);
  const auto tiles = map->Mark("Tile")->Column("timestamp");
  int near = 0;
  std::string misses;
  for (double t : tiles) {
    // lower_bound needs the onsets in ascending order. It finds the first one at or after t, and
    // the nearest is either that or its predecessor: with onsets at 1.00 and 1.50, a tile at 1.46
    // is 0.04 from the second and counts.
    const auto it = std::lower_bound(onsets.begin(), onsets.end(), t);
    // Stays huge when there are no onsets, so the tile counts as missed.
    double best = 1e9;
    if (it != onsets.end()) best = *it - t;
    if (it != onsets.begin()) best = std::min(best, t - *(it - 1));
    if (best <= 0.05) {
      ++near;
    } else if (misses.size() < 200) {
      misses += std::to_string(t) + " ";
    }
  }
  EXPECT_GE(near, 0.95 * static_cast<double>(tiles.size())) << near << " of " << tiles.size() << "; missed " << misses;
}

// A finished master: broadcast loudness, headroom for any player's resampler, no DC (checked above).
TEST_P(SongTest, MasteredToTheLoudnessTargetUnderTheTruePeakCeiling) {
  const Figures& figures = FiguresOf(song());
  ASSERT_EQ(figures.problem, "");
  EXPECT_NEAR(figures.lufs, -14.0, 1.0);
  for (bool demo : {false, true}) {
    const Version& v = LoadVersion(song(), demo);
    ASSERT_EQ(v.problem, "");
    // True peak also covers the waveform between samples, which the sample peak can miss.
    EXPECT_LE(TruePeakDb(v.audio), -1.0) << v.id;
  }
}

// A produced mix fills the stereo field and keeps the presence band that makes parts cut through.
TEST_P(SongTest, MixIsWideAndPresent) {
  const Figures& figures = FiguresOf(song());
  ASSERT_EQ(figures.problem, "");
  EXPECT_GE(figures.sideUnderMidDb, -10.0) << "side under mid";
  EXPECT_GE(figures.presenceDb, -8.0) << "2-6 kHz under 250 Hz-2 kHz";
}

TEST_P(SongTest, AubioTempoMatchesTheRecipe) {
  const Version& full = LoadVersion(song(), false);
  ASSERT_EQ(full.problem, "");
  // The margin scales with the tempo: 120 BPM allows 117.6 to 122.4, so an estimate at half or
  // double speed fails.
  EXPECT_NEAR(AubioTempo(full.audio), song().tempo, 0.02 * song().tempo);
}

TEST_P(SongTest, BeatMapFollowsTheSections) {
  const Version& full = LoadVersion(song(), false);
  ASSERT_EQ(full.problem, "");
  const auto map = ReadBeatMap(full.beatMap);
  ASSERT_TRUE(map && map->Mark("Tile") && map->Mark("High Light Range"));
  const Table& tiles = *map->Mark("Tile");
  const auto times = tiles.Column("timestamp");
  const auto colour = tiles.Column("colorChange");
  const auto drop = tiles.Column("dropBeat");
  const auto action = tiles.Column("action");
  const auto spans = Sections(song());
  const double bar = BarSeconds(song());
  // Both ends move 30 ms earlier, so a tile at 7.98 s belongs to the section that starts at 8 s,
  // and neighbouring sections still neither overlap nor leave a gap.
  auto within = [](double t, const Span& s) { return t >= s.start - 0.03 && t < s.end - 0.03; };

  // one colour change at the first tile of every section after the first
  for (size_t i = 0; i < times.size(); ++i) {
    if (colour[i] != 1) continue;
    // A tile is the first of a section when it lies in it and the tile before does not. The search
    // skips the opening section, so a colour change there fails.
    const bool first = std::any_of(spans.begin() + 1, spans.end(), [&](const Span& s) {
      return within(times[i], s) && (i == 0 || !within(times[i - 1], s));
    });
    EXPECT_TRUE(first) << "colour change inside a section at " << times[i];
  }
  // Together with the loop above, this count leaves exactly one change for each section after the
  // first.
  EXPECT_EQ(std::count(colour.begin(), colour.end(), 1.0), static_cast<long>(spans.size() - 1));
  // drop beats only on the downbeats of the drop, and on most of them
  int dropBars = 0;
  for (const Span& s : spans) dropBars += s.kind == "drop" ? static_cast<int>(std::lround((s.end - s.start) / bar)) : 0;
  int dropBeats = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    if (drop[i] != 1) continue;
    ++dropBeats;
    const bool onDownbeat = std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
      // The 0.03 s shift comes before fmod, so a tile slightly early does not wrap to the end of
      // the previous bar. With a 2 s bar, a tile 0.01 s early gives 0.02 and passes; the window
      // covers 30 ms on either side.
      const double inBar = std::fmod(times[i] - s.start + 0.03, bar);
      return s.kind == "drop" && within(times[i], s) && inBar < 0.06;
    });
    EXPECT_TRUE(onDownbeat) << "drop beat off the drop's downbeats at " << times[i];
  }
  // Integer arithmetic rounds down: 8 drop bars need 6 drop beats, 10 need 7.
  EXPECT_GE(dropBeats, dropBars * 3 / 4);
  EXPECT_GE(std::count(action.begin(), action.end(), 1.0), 1);
  // highlights are exactly the choruses
  const Table& high = *map->Mark("High Light Range");
  std::vector<Span> choruses;
  for (const Span& s : spans) {
    if (s.kind == "chorus") choruses.push_back(s);
  }
  ASSERT_EQ(high.rows.size(), choruses.size());
  for (size_t i = 0; i < choruses.size(); ++i) {
    EXPECT_NEAR(high.Column("timestamp")[i], choruses[i].start, 0.002);
    EXPECT_NEAR(high.Column("length")[i], choruses[i].end - choruses[i].start, 0.002);
  }
  // all three switch kinds occur
  const auto types = map->Mark("Switch")->Column("type");
  for (double type : {0.0, 1.0, 2.0}) EXPECT_NE(std::count(types.begin(), types.end(), type), 0) << type;
}

TEST_P(SongTest, SectionsShapeTheDynamics) {
  const Version& full = LoadVersion(song(), false);
  ASSERT_EQ(full.problem, "");
  const auto spans = Sections(song());
  const double beat = 60.0 / song().tempo;
  std::map<std::string, double> loudest;
  for (const Span& s : spans) {
    const double db = LoudnessDb(full.audio, s.start, s.end);
    // Levels are negative dB, so a maximum taken against a fresh entry's 0 would stay 0. The count
    // is read before operator[] on the left inserts the key, since C++17 evaluates the right side
    // of an assignment first.
    loudest[s.kind] = loudest.count(s.kind) ? std::max(loudest[s.kind], db) : db;
  }
  EXPECT_GT(loudest["chorus"], loudest["intro"] + 1.0);
  EXPECT_GT(loudest["drop"], loudest["intro"] + 1.0);
  // the drop lands: its first bar is far louder than the held breath before it
  for (size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].kind != "drop") continue;
    // Compares the last beat before the drop, where a build has neither drums nor bass, with the
    // four beats of the drop's first bar. 3 dB is about twice the power.
    const double before = LoudnessDb(full.audio, spans[i].start - beat, spans[i].start);
    const double after = LoudnessDb(full.audio, spans[i].start, spans[i].start + 4 * beat);
    EXPECT_GT(after, before + 3.0) << "at " << spans[i].start;
  }
}

TEST_P(SongTest, DemoIsAChorusExcerptWithItsOwnMap) {
  const Version& demo = LoadVersion(song(), true);
  const Version& full = LoadVersion(song(), false);
  ASSERT_EQ(demo.problem, "");
  ASSERT_EQ(full.problem, "");
  const auto map = ReadBeatMap(demo.beatMap);
  ASSERT_TRUE(map);
  const auto spans = Sections(song());
  const auto chorus = std::find_if(spans.begin(), spans.end(), [](const Span& s) { return s.kind == "chorus"; });
  ASSERT_NE(chorus, spans.end());
  // the demo's audio is the full song's from one beat before the first chorus (fades aside)
  const double from = chorus->start - 60.0 / song().tempo;
  // A chorus at 32 s and 120 BPM starts the excerpt at 31.5 s, frame 1389150. The rate is the
  // 44100 Hz that the audio test requires.
  const size_t offset = static_cast<size_t>(std::lround(from * 44100));
  double diff = 0.0, energy = 0.0;
  // Seconds 1 to 10 of the left channel, past the fade-in. Both tracks have to reach that far; the
  // length checks ask for at least 20 s of demo.
  for (size_t i = 44100; i < 44100 * 10; ++i) {
    diff += std::pow(demo.audio.left[i] - full.audio.left[offset + i], 2);
    energy += std::pow(full.audio.left[offset + i], 2);
  }
  // Two unrelated signals of equal level would differ by about twice the energy, so 5 percent
  // passes only closely aligned audio.
  EXPECT_LT(diff, 0.05 * energy) << "the demo is not the chorus of the song";
  EXPECT_GE(map->Mark("Tile")->rows.size(), 20u);
}

std::vector<std::string> SongIDs() {
  std::vector<std::string> ids;
  for (const Song& song : AllSongs()) ids.push_back(song.assetID);
  return ids;
}

// Test names may hold only letters, digits and underscores, so "A b - C.d" becomes A_b___C_d.
// Names must also be unique: two ids that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Songs, SongTest, ::testing::ValuesIn(SongIDs()), [](const auto& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
}  // namespace songs
