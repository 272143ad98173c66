// The arranger: turns a recipe into timed notes and drum hits, bar by bar.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>
#include <string_view>

#include "Rng.h"
#include "Score.h"

namespace compose {
namespace {

constexpr int kSteps = 16;           // sixteenth steps per bar
constexpr double kTail = 3.0;        // seconds after the last bar for the final chord to ring
// Above the 0.2 s the level rules ask between tiles. An eighth lasts 30 / bpm seconds, so from
// about 143 BPM neighbouring eighths fall under this gap and SpaceLead merges them.
constexpr double kMinLeadGap = 0.21; // seconds; closer lead notes would make tiles too dense

using Pattern = std::string_view;  // 16 steps: 'x' hit, 'o' soft hit, '.' nothing

// Lead rhythms on the eighth grid: 'x' a note starts, '-' it holds, '.' rest.
constexpr std::array<std::string_view, 6> kVerseRhythms{"x-x-x---", "x--x--x-", "..x-x-x-",
                                                         "x---x-x-", "x-.xx---", "x--.x-x-"};
constexpr std::array<std::string_view, 5> kChorusRhythms{"x-xxx-x-", "xx-xx-x-", "x-x-xxx-", "x-xx-xx-",
                                                          "x-x-x-x-"};
constexpr std::array<std::string_view, 4> kDropRhythms{"x-xx-xx-", "xxx-x-x-", "x-x-x-xx", "x-xxx-x-"};
constexpr std::array<std::string_view, 4> kEndRhythms{"x-------", "x---x---", "x-x-x---", "x-x-----"};
constexpr std::array<std::string_view, 2> kSparseRhythms{"x-------", "x---x---"};

// One chord per bar as zero-based scale degrees, so {0, 4, 5, 3} is I, V, vi, IV.
constexpr std::array<std::array<int, 4>, 4> kMajorProgressions{{{0, 4, 5, 3}, {0, 5, 3, 4}, {3, 0, 4, 5}, {5, 3, 0, 4}}};
constexpr std::array<std::array<int, 4>, 4> kMinorProgressions{{{0, 5, 2, 6}, {0, 6, 5, 6}, {5, 6, 0, 0}, {0, 3, 6, 4}}};

// Rounds down for negative a too, where plain division rounds towards zero: -1 / 7 gives -1 here.
// b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Builds one Score from one Recipe. Run lays out the sections, fills them in order and moves the
// score out, so an object is good for one run. The random choices draw from the same rng_ in a
// fixed order: an extra draw changes what is chosen after it for the same seed. The recipe is held
// by reference and must outlive the object.
class Arranger {
 public:
  explicit Arranger(const Recipe& recipe) : r_(recipe), rng_(recipe.seed) {}

  Score Run() {
    s_.bpm = r_.bpm;
    s_.beat = 60.0 / r_.bpm;
    s_.bar = 4.0 * s_.beat;
    s_.style = r_.style;
    s_.sound = r_.sound;
    swing_ = r_.style == Style::Lofi ? 0.16 : 0.0;
    PickProgressions();
    int bar = 0;
    // A pass of its own, so that the next one can look ahead to the following section. The list
    // does not grow after this, which keeps the pointer to the next section valid.
    for (const auto& plan : r_.sections) {
      s_.sections.push_back({.kind = plan.kind,
                             .firstBar = bar,
                             .bars = plan.bars,
                             .start = s_.BarTime(bar),
                             .end = s_.BarTime(bar + plan.bars)});
      bar += plan.bars;
    }
    for (size_t i = 0; i < s_.sections.size(); ++i) {
      const Section& sec = s_.sections[i];
      const Section* next = i + 1 < s_.sections.size() ? &s_.sections[i + 1] : nullptr;
      for (int b = 0; b < sec.bars; ++b) {
        // Bass and chords get the same degree, and Lead works it out the same way, so melody and
        // harmony agree in each bar.
        const int degree = ProgressionFor(sec.kind)[static_cast<size_t>(b % 4)];
        Drums(sec, b, next);
        Bass(sec, b, degree);
        Chords(sec, b, degree);
      }
      Lead(sec);
      if (sec.kind == SectionKind::Build) s_.risers.push_back({.start = sec.start, .end = sec.end});
    }
    Ending(bar);
    // Waits for all sections so that close notes across a section border merge too. It relies on
    // the lead being in time order, which holds because Lead appends bar by bar.
    SpaceLead();
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Hits were added pattern by pattern, so they are out of time order. The stable sort keeps
    // hits at the same time in the order they were added.
    std::stable_sort(s_.drums.begin(), s_.drums.end(), byTime);
    std::stable_sort(s_.bass.begin(), s_.bass.end(), byTime);
    std::stable_sort(s_.chords.begin(), s_.chords.end(), byTime);
    s_.length = s_.BarTime(bar) + kTail;
    return std::move(s_);
  }

 private:
  double StepDur() const { return s_.beat / 4.0; }
  // Only steps 2, 6, 10 and 14 swing. At 80 BPM a beat is 0.75 s, so with a swing of 0.16 step 2
  // moves from 0.375 to 0.495 s, still before step 3 at 0.5625 s.
  double StepTime(int bar, int step) const {
    // swing pushes the off-beat eighths late
    return s_.BarTime(bar) + step * StepDur() + (step % 4 == 2 ? swing_ * s_.beat : 0.0);
  }

  // Scale index 0 is the key's root at middle C's octave.
  int Midi(int index) const {
    // Below the root the octave turns negative and the remainder stays within 0 to 6: index -1 in
    // C major is octave -1, degree 6, so 60 - 12 + 11 = 59.
    const int octave = FloorDiv(index, 7);
    return 60 + r_.keyRoot + 12 * octave + r_.scale[static_cast<size_t>(index - 7 * octave)];
  }

  void PickProgressions() {
    const auto& table = r_.isMinor ? kMinorProgressions : kMajorProgressions;
    const int verse = rng_.Below(4);
    verseProg_ = table[static_cast<size_t>(verse)];
    // the chorus always moves to another progression than the verse
    chorusProg_ = table[static_cast<size_t>((verse + 1 + rng_.Below(3)) % 4)];
    buildProg_ = {3, 3, 4, 4};  // IV and V pull towards the drop
  }

  const std::array<int, 4>& ProgressionFor(SectionKind kind) const {
    switch (kind) {
      case SectionKind::Chorus:
      case SectionKind::Drop:
        return chorusProg_;
      case SectionKind::Build:
        return buildProg_;
      default:
        return verseProg_;
    }
  }

  // Adds a hit for each step of [fromStep, toStep) that is not '.'. The velocity is a product: a
  // soft hit off the beat gets 0.8 * 0.55 = 0.44 of what is passed. Callers lower toStep to leave
  // the end of the bar to a fill.
  void AddPattern(Drum drum, Pattern pattern, int bar, float velocity, int fromStep = 0, int toStep = kSteps) {
    for (int step = fromStep; step < toStep; ++step) {
      const char c = pattern[static_cast<size_t>(step)];
      if (c == '.') continue;
      const float accent = (step % 4 == 0) ? 1.0f : 0.8f;
      s_.drums.push_back({.time = StepTime(bar, step),
                          .drum = drum,
                          .velocity = velocity * accent * (c == 'o' ? 0.55f : 1.0f),
                          .step = step});
    }
  }

  void Drums(const Section& sec, int b, const Section* next) {
    const int bar = sec.firstBar + b;
    const bool last = b == sec.bars - 1;
    // A fill needs a following section to lead into, other than an outro, and at least two bars in
    // its own. A build is left out too, as a fill would cover its silent last beat.
    const bool fill = last && next && next->kind != SectionKind::Outro && sec.kind != SectionKind::Build &&
                      sec.bars >= 2;
    const int end = fill ? 12 : kSteps;
    // Indexed by the numeric value of SectionKind, as are the tables in Bass and Chords, so
    // reordering the enum shifts all three.
    const double levels[] = {0.55, 0.8, 0.95, 0.85, 1.0, 0.6, 0.7};
    const float v = static_cast<float>(levels[static_cast<int>(sec.kind)]);
    if (b == 0 && sec.kind != SectionKind::Intro && sec.kind != SectionKind::Break)
      s_.drums.push_back({.time = StepTime(bar, 0), .drum = Drum::Crash, .velocity = v});
    if (b == 0 && sec.kind == SectionKind::Drop)
      s_.drums.push_back({.time = StepTime(bar, 0), .drum = Drum::Impact, .velocity = 1.0f});

    switch (sec.kind) {
      case SectionKind::Intro: {
        const int quiet = std::min(2, sec.bars / 2);  // the first bars are harmony only
        if (b < quiet) return;
        AddPattern(Drum::Kick, "x...x...x...x...", bar, 0.75f * v, 0, end);
        AddPattern(Drum::HatClosed, "..x...x...x...x.", bar, 0.6f * v, 0, end);
        break;
      }
      case SectionKind::Build: {
        // quarters, then eighths, then sixteenths; the last beat before the drop is silent
        const double progress = static_cast<double>(b) / sec.bars;
        const bool finalBar = last;
        // In an 8-bar build, bars 0 to 3 roll in quarters, 4 and 5 in eighths, 6 and 7 in
        // sixteenths.
        Pattern roll = progress < 0.5 ? "x...x...x...x..." : progress < 0.75 ? "x.x.x.x.x.x.x.x." : "xxxxxxxxxxxxxxxx";
        const int stop = finalBar ? 12 : kSteps;
        for (int step = 0; step < stop; ++step) {
          if (roll[static_cast<size_t>(step)] == '.') continue;
          // Rises steadily across the whole build: at step 8 of bar 2 in 4 bars it is 0.45 + 0.55
          // * 2.5 / 4, about 0.79. Steps off the beat get 0.7 of that.
          const float ramp = static_cast<float>(0.45 + 0.55 * (b + step / 16.0) / sec.bars) * (step % 4 == 0 ? 1.0f : 0.7f);
          s_.drums.push_back({.time = StepTime(bar, step), .drum = Drum::Snare, .velocity = ramp * v, .step = step});
        }
        if (!finalBar) AddPattern(Drum::Kick, "x...x...x...x...", bar, 0.85f * v);
        return;
      }
      case SectionKind::Break:
        AddPattern(Drum::HatClosed, "x.x.x.x.x.x.x.x.", bar, 0.45f * v, 0, end);
        AddPattern(Drum::Kick, "x.......x.......", bar, 0.6f * v, 0, end);
        AddPattern(Drum::Rim, "....x.......x...", bar, 0.6f * v, 0, end);
        break;
      case SectionKind::Outro:
        // The second half thins out, the first falls through to the full groove. Halves round
        // down: of 5 bars, 2 play the groove and 3 are thin.
        if (b >= sec.bars / 2) {
          AddPattern(Drum::Kick, "x.......x.......", bar, 0.7f * v);
          AddPattern(Drum::HatClosed, "x...x...x...x...", bar, 0.45f * v);
          return;
        }
        [[fallthrough]];
      default:
        Groove(sec.kind, bar, v, end, b);
        break;
    }
    if (fill) Fill(bar, v);
  }

  void Groove(SectionKind kind, int bar, float v, int end, int b) {
    const bool big = kind == SectionKind::Chorus || kind == SectionKind::Drop;
    const bool variation = b % 4 == 3;
    switch (r_.style) {
      case Style::Pop:
        AddPattern(Drum::Kick, variation ? "x.......x.x...x." : (big ? "x.....x.x......." : "x.......x......."), bar, v,
                   0, end);
        AddPattern(Drum::Snare, "....x.......x...", bar, v, 0, end);
        AddPattern(Drum::HatClosed, big ? "x.x.x.x.x.x.x.o." : "x.x.x.x.x.x.x.x.", bar, 0.55f * v, 0, end);
        if (big) AddPattern(Drum::HatOpen, "..............x.", bar, 0.5f * v, 0, end);
        if (big) AddPattern(Drum::Clap, "....x.......x...", bar, 0.6f * v, 0, end);
        break;
      case Style::Edm:
        AddPattern(Drum::Kick, "x...x...x...x...", bar, v, 0, end);
        AddPattern(Drum::Clap, "....x.......x...", bar, 0.85f * v, 0, end);
        AddPattern(Drum::HatOpen, "..x...x...x...x.", bar, 0.55f * v, 0, end);
        if (kind == SectionKind::Drop) AddPattern(Drum::HatClosed, "x.oxx.oxx.oxx.ox", bar, 0.4f * v, 0, end);
        break;
      case Style::Lofi:
        AddPattern(Drum::Kick, variation ? "x......x..x...x." : "x......x..x.....", bar, v, 0, end);
        AddPattern(Drum::Snare, "....x.......x...", bar, 0.9f * v, 0, end);
        AddPattern(Drum::HatClosed, "x.o.x.o.x.o.x.oo", bar, 0.5f * v, 0, end);
        if (big) AddPattern(Drum::Rim, "..........x.....", bar, 0.4f * v, 0, end);
        break;
      case Style::Rock:
        AddPattern(Drum::Kick, big ? "x.x...x.x.x....." : "x.....x.x.......", bar, v, 0, end);
        AddPattern(Drum::Snare, "....x.......x...", bar, v, 0, end);
        AddPattern(big ? Drum::HatOpen : Drum::HatClosed, "x.x.x.x.x.x.x.x.", bar, (big ? 0.4f : 0.55f) * v, 0, end);
        break;
    }
  }

  void Fill(int bar, float v) {
    // Takes one random draw per fill, then either four snares rising from 0.6 to 0.9 of v or two
    // high and two low toms, with a kick under the first hit.
    if (rng_.Chance(0.5)) {
      for (int step = 12; step < kSteps; ++step)
        s_.drums.push_back({.time = StepTime(bar, step),
                            .drum = Drum::Snare,
                            .velocity = v * (0.6f + 0.1f * (step - 12)),
                            .step = step});
    } else {
      const std::array<Drum, 4> toms{Drum::TomHigh, Drum::TomHigh, Drum::TomLow, Drum::TomLow};
      for (int i = 0; i < 4; ++i)
        s_.drums.push_back(
            {.time = StepTime(bar, 12 + i), .drum = toms[static_cast<size_t>(i)], .velocity = 0.9f * v, .step = 12 + i});
    }
    s_.drums.push_back({.time = StepTime(bar, 12), .drum = Drum::Kick, .velocity = 0.8f * v, .step = 12});
  }

  void Bass(const Section& sec, int b, int degree) {
    const int bar = sec.firstBar + b;
    // Two octaves under the chord's root, and one more when that is above 47: degree 5 with
    // keyRoot 5 in major is 74 - 24 = 50, which becomes 38.
    const int root = Midi(degree) - 24;
    const int lowRoot = root > 47 ? root - 12 : root;
    const double levels[] = {0.6, 0.8, 0.95, 0.85, 1.0, 0.65, 0.7};
    const float v = static_cast<float>(levels[static_cast<int>(sec.kind)]);
    Pattern pattern = "x...............";
    int stop = kSteps;
    switch (sec.kind) {
      case SectionKind::Intro:
        if (b < sec.bars / 2) return;
        break;
      case SectionKind::Break:
        break;
      case SectionKind::Outro:
        if (b >= sec.bars / 2) return;
        break;
      case SectionKind::Build:
        pattern = "x.x.x.x.x.x.x.x.";
        if (b == sec.bars - 1) stop = 12;
        break;
      default:
        switch (r_.style) {
          case Style::Pop:
            pattern = "x.x.x.x.x.x.x.x.";
            break;
          case Style::Edm:
            pattern = sec.kind == SectionKind::Drop ? "..x.x.x...x.x.x." : "..x...x...x...x.";
            break;
          case Style::Lofi:
            pattern = "x.....x...x.....";
            break;
          case Style::Rock:
            pattern = "x.x.x.x.x.x.x.x.";
            break;
        }
    }
    for (int step = 0; step < stop; ++step) {
      if (pattern[static_cast<size_t>(step)] == '.') continue;
      // The note runs to the next hit or the end of the bar. The 0.85 leaves a short gap before
      // the next one: hits two steps apart sound for 1.7 steps.
      int len = 1;
      while (step + len < kSteps && pattern[static_cast<size_t>(step + len)] == '.') ++len;
      const bool octave = r_.style == Style::Pop && step == 14;
      s_.bass.push_back({.time = StepTime(bar, step),
                         .length = len * StepDur() * 0.85,
                         .midi = lowRoot + (octave ? 12 : 0),
                         .velocity = v * (step % 4 == 0 ? 1.0f : 0.85f)});
    }
  }

  void Chords(const Section& sec, int b, int degree) {
    const int bar = sec.firstBar + b;
    std::vector<int> tones{degree, degree + 2, degree + 4};
    if (r_.style == Style::Lofi) tones.push_back(degree + 6);
    if (r_.style == Style::Rock) tones = {degree, degree + 4, degree + 7};  // power chord
    std::vector<int> midi;
    for (int t : tones) midi.push_back(Midi(t) - 12);
    // keep the voicing around the middle of the keyboard so changes move little
    for (int& m : midi) {
      while (m < 53) m += 12;
      while (m > 72) m -= 12;
    }
    // Replaces the folded notes with root, fifth and octave in a low register. All three move up
    // together until the root reaches 40, which keeps their spacing: keyRoot 0, degree 0 goes from
    // 36, 43, 48 to 48, 55, 60.
    if (r_.style == Style::Rock) {
      midi = {Midi(degree) - 24, Midi(degree + 4) - 24, Midi(degree) - 12};
      while (midi[0] < 40) {
        for (int& m : midi) m += 12;
      }
    }
    // Folding can change the order of the notes, and the strum below counts on low to high.
    std::sort(midi.begin(), midi.end());
    const double levels[] = {0.7, 0.75, 0.9, 0.85, 1.0, 0.8, 0.7};
    float v = static_cast<float>(levels[static_cast<int>(sec.kind)]);
    if (sec.kind == SectionKind::Build) v *= static_cast<float>(0.6 + 0.4 * b / sec.bars);
    Pattern pattern = "x...............";
    const bool big = sec.kind == SectionKind::Chorus || sec.kind == SectionKind::Drop;
    if (r_.style == Style::Pop && sec.kind != SectionKind::Intro && sec.kind != SectionKind::Break)
      pattern = big ? "x...x...x...x..." : "x.....x...x.....";
    if (r_.style == Style::Edm && sec.kind == SectionKind::Drop) pattern = "..x...x...x...x.";
    if (r_.style == Style::Rock && sec.kind == SectionKind::Chorus) pattern = "x.......x.......";
    // palm-muted eighths drive the verses and the drop
    if (r_.style == Style::Rock && (sec.kind == SectionKind::Verse || sec.kind == SectionKind::Drop))
      pattern = "x.x.x.x.x.x.x.x.";
    const bool lastOfSong = sec.kind == SectionKind::Outro && b == sec.bars - 1;
    for (int step = 0; step < kSteps; ++step) {
      if (pattern[static_cast<size_t>(step)] == '.') continue;
      int len = 1;
      while (step + len < kSteps && pattern[static_cast<size_t>(step + len)] == '.') ++len;
      for (size_t i = 0; i < midi.size(); ++i) {
        const double strum = r_.style == Style::Lofi ? 0.018 * static_cast<double>(i) : 0.0;
        s_.chords.push_back({.time = StepTime(bar, step) + strum,
                             .length = len * StepDur() * (lastOfSong ? 1.0 : 0.95),
                             .midi = midi[i],
                             .velocity = v});
      }
    }
  }

  // Lead melody: four-bar phrases whose first and third bars share rhythm and contour.
  void Lead(const Section& sec) {
    std::span<const std::string_view> pool;
    // The melody's range in scale indices, where 7 is an octave above the key's root. Chorus and
    // drop shift it up.
    int low = 4, high = 12;
    int toBar = sec.bars;
    switch (sec.kind) {
      case SectionKind::Intro:
      case SectionKind::Build:
        return;
      case SectionKind::Verse:
        pool = kVerseRhythms;
        break;
      case SectionKind::Chorus:
        pool = kChorusRhythms;
        low = 7, high = 14;
        break;
      case SectionKind::Drop:
        pool = kDropRhythms;
        low = 7, high = 15;
        break;
      case SectionKind::Break:
        pool = kSparseRhythms;
        break;
      case SectionKind::Outro:
        pool = kSparseRhythms;
        toBar = sec.bars / 2;
        break;
    }
    const bool drop = sec.kind == SectionKind::Drop;
    // Starts mid-range and carries on from phrase to phrase, so a new phrase continues near the
    // last note.
    int index = (low + high) / 2;
    for (int phrase = 0; phrase < toBar; phrase += 4) {
      const std::string_view a = pool[static_cast<size_t>(rng_.Below(static_cast<int>(pool.size())))];
      const std::string_view c = pool[static_cast<size_t>(rng_.Below(static_cast<int>(pool.size())))];
      const std::string_view end =
          (drop || sec.kind == SectionKind::Break || sec.kind == SectionKind::Outro)
              ? pool[static_cast<size_t>(rng_.Below(static_cast<int>(pool.size())))]
              : kEndRhythms[static_cast<size_t>(rng_.Below(static_cast<int>(kEndRhythms.size())))];
      std::vector<int> motif;
      // One step per eighth, shared by all four bars of the phrase. Steps of one scale tone are
      // twice as likely as each other choice, and the values add up to 0, so the line does not
      // drift up or down on average.
      for (int i = 0; i < 8; ++i) motif.push_back(std::array<int, 7>{-2, -1, -1, 1, 1, 2, 0}[static_cast<size_t>(rng_.Below(7))]);
      for (int k = 0; k < 4 && phrase + k < toBar; ++k) {
        const int bar = sec.firstBar + phrase + k;
        const std::string_view rhythm = k == 3 ? end : (k == 1 ? c : a);
        const int degree = ProgressionFor(sec.kind)[static_cast<size_t>((phrase + k) % 4)];
        for (int e = 0; e < 8; ++e) {
          if (rhythm[static_cast<size_t>(e)] != 'x') continue;
          int len = 1;
          while (e + len < 8 && rhythm[static_cast<size_t>(e + len)] == '-') ++len;
          // Beats one and three and a final note that fills the phrase's last bar to its end aim
          // for a chord tone; the others move freely by the motif.
          if (e == 0 || e == 4 || (k == 3 && e + len == 8)) {
            index = NearestChordTone(index + motif[static_cast<size_t>(e)], degree);
          } else {
            index += motif[static_cast<size_t>(e)];
          }
          // Reflects instead of clamping, so the line turns back rather than sticking at the edge:
          // with a low of 4, index 3 becomes 5.
          if (index < low) index = low + (low - index);
          if (index > high) index = high - (index - high);
          const float accent = e % 2 == 0 ? 1.0f : 0.85f;
          s_.lead.push_back({.time = StepTime(bar, 2 * e),
                             .length = len * 2 * StepDur() * 0.8,
                             .midi = Midi(index),
                             .velocity = accent * (drop ? 1.0f : sec.kind == SectionKind::Chorus ? 0.92f : 0.8f)});
        }
      }
    }
  }

  // Chord tones lie 0, 2 and 4 scale steps above degree, in any octave; the double modulo keeps
  // rel in 0 to 6 for negative differences. Ties go to the lower note, as only a smaller distance
  // replaces the best: degree 0, index 1 gives 0 and not 2.
  int NearestChordTone(int index, int degree) const {
    int best = index;
    int bestDistance = 100;
    for (int candidate = index - 3; candidate <= index + 3; ++candidate) {
      const int rel = ((candidate - degree) % 7 + 7) % 7;
      if (rel != 0 && rel != 2 && rel != 4) continue;
      if (std::abs(candidate - index) < bestDistance) {
        best = candidate;
        bestDistance = std::abs(candidate - index);
      }
    }
    return best;
  }

  // Closer notes merge into the one before, so every lead note can carry a tile.
  void SpaceLead() {
    std::vector<Note> kept;
    for (const Note& n : s_.lead) {
      // Measured from the last kept note, not the last dropped one: of notes at 0, 0.15 and 0.3 s,
      // the second merges into the first and the third stays.
      if (!kept.empty() && n.time - kept.back().time < kMinLeadGap) {
        kept.back().length = n.time + n.length - kept.back().time;
        continue;
      }
      kept.push_back(n);
    }
    s_.lead = std::move(kept);
  }

  // A final downbeat with the tonic chord that rings into the tail.
  void Ending(int bar) {
    const double t = s_.BarTime(bar);
    s_.drums.push_back({.time = t, .drum = Drum::Kick, .velocity = 0.8f});
    s_.drums.push_back({.time = t, .drum = Drum::Crash, .velocity = 0.6f});
    // Lasts 2.5 s of the 3 s tail, which leaves the release half a second.
    for (int tone : {0, 2, 4}) s_.chords.push_back({.time = t, .length = kTail - 0.5, .midi = Midi(tone) - 12, .velocity = 0.7f});
    const int root = Midi(0) - 36;
    // keyRoot 0 gives 24, below 33, and moves up to 36.
    s_.bass.push_back({.time = t, .length = kTail - 0.8, .midi = root < 33 ? root + 12 : root, .velocity = 0.7f});
  }

  const Recipe& r_;
  Rng rng_;
  Score s_;
  double swing_ = 0.0;  // beats
  std::array<int, 4> verseProg_{}, chorusProg_{}, buildProg_{};
};

}  // namespace

Score Arrange(const Recipe& recipe) { return Arranger(recipe).Run(); }

}  // namespace compose
