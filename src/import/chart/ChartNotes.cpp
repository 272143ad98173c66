#include "import/chart/ChartNotes.h"

#include <algorithm>
#include <iterator>

#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {
namespace {

constexpr double kChordSeconds = 0.005;  // charts write chords on one tick; hand-played files spread them
constexpr int kFretCount = 5;

struct DifficultyPart {
  int lowestKey;      // the first of its five fret keys
  double gapSeconds;  // the least time between two of its tiles
};
// By Difficulty. Expert's gap is not 0.15 s: at 30 frames per second even the perfect bot landed the odd
// tile of such runs off centre.
constexpr DifficultyPart kParts[] = {{60, 0.4}, {72, 0.3}, {84, 0.2}, {96, 0.175}};

const DifficultyPart& Part(Difficulty difficulty) { return kParts[static_cast<int>(difficulty)]; }

bool IsFretKey(int key) {
  return std::any_of(std::begin(kParts), std::end(kParts),
                     [key](const auto& part) { return key >= part.lowestKey && key < part.lowestKey + kFretCount; });
}

}  // namespace

int LowestKey(Difficulty difficulty) { return Part(difficulty).lowestKey; }

double TileGap(Difficulty difficulty) { return Part(difficulty).gapSeconds; }

std::variant<const MidiFile::Track*, std::string> GuitarTrack(const MidiFile& midi) {
  for (const auto& track : midi.Tracks())
    if (track.name == "PART GUITAR") return &track;
  const MidiFile::Track* found = nullptr;
  int withFrets = 0;
  for (const auto& track : midi.Tracks()) {
    if (std::none_of(track.noteOns.begin(), track.noteOns.end(), [](const auto& n) { return IsFretKey(n.key); }))
      continue;
    found = &track;
    ++withFrets;
  }
  if (withFrets == 0) return std::string("no track holds guitar notes");
  if (withFrets > 1) return std::to_string(withFrets) + " tracks hold guitar notes and none is named PART GUITAR";
  return found;
}

std::vector<double> FretNoteTimes(const MidiFile& midi, const MidiFile::Track& track, Difficulty difficulty) {
  const int low = LowestKey(difficulty);
  std::vector<double> times;
  for (const auto& note : track.noteOns)
    if (note.key >= low && note.key < low + kFretCount) times.push_back(midi.Seconds(note.tick));
  // Ticks only grow within a track, but keep the contract for any caller's track.
  std::sort(times.begin(), times.end());
  return times;
}

std::vector<double> MergeChords(std::span<const double> sortedTimes) {
  std::vector<double> merged;
  for (double t : sortedTimes)
    if (merged.empty() || t - merged.back() > kChordSeconds) merged.push_back(t);
  return merged;
}

std::vector<double> ThinToGap(std::span<const double> sortedTimes, double gapSeconds) {
  std::vector<double> kept;
  for (double t : sortedTimes)
    // A gap of exactly the limit, written in ticks, may come out a hair short in seconds.
    if (kept.empty() || t - kept.back() >= gapSeconds - 1e-9) kept.push_back(t);
  return kept;
}

}  // namespace Ryzo::Scripts::Import
