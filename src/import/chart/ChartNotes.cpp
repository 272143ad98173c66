#include "import/chart/ChartNotes.h"

#include <algorithm>

#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {
namespace {

constexpr double kChordSeconds = 0.005;  // charts write chords on one tick; hand-played files spread them
constexpr int kFretCount = 5;

bool IsFretKey(int key) {
  for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Expert})
    if (key >= LowestKey(d) && key < LowestKey(d) + kFretCount) return true;
  return false;
}

}  // namespace

int LowestKey(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return 60;
    case Difficulty::Medium:
      return 72;
    case Difficulty::Hard:
      return 84;
    case Difficulty::Expert:
      return 96;
  }
  return 96;
}

double TileGap(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return 0.4;
    case Difficulty::Medium:
      return 0.3;
    case Difficulty::Hard:
      return 0.2;
    case Difficulty::Expert:
      // Not 0.15: at 30 frames per second even the perfect bot lands the odd tile of such runs off centre.
      return 0.175;
  }
  return 0.175;
}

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
  if (withFrets > 1)
    return std::to_string(withFrets) + " tracks hold guitar notes and none is named PART GUITAR";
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
