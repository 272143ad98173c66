#pragma once
// What a song plays, as timed events: the arranger writes it, the synthesizer renders it and the
// beat-map writer reads the lead and drum onsets from it, so the level and the audio cannot disagree.
#include <vector>

#include "Recipe.h"

namespace compose {

enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Crash, TomLow, TomHigh, Rim, Impact };

struct DrumHit {
  double time = 0.0;  // seconds
  Drum drum = Drum::Kick;
  float velocity = 1.0f;  // 0 to 1
  int step = 0;           // sixteenth of its bar, 0 to 15
};

struct Note {
  double time = 0.0;    // seconds
  double length = 0.0;  // seconds
  int midi = 60;
  float velocity = 1.0f;  // 0 to 1
};

struct Section {
  SectionKind kind = SectionKind::Verse;
  int firstBar = 0;
  int bars = 0;
  double start = 0.0;  // seconds
  double end = 0.0;    // seconds
};

struct Riser {
  double start = 0.0;  // seconds
  double end = 0.0;    // seconds
};

struct Score {
  double bpm = 120.0;
  double beat = 0.5;    // seconds
  double bar = 2.0;     // seconds
  double length = 0.0;  // seconds of audio, the tail included
  Style style = Style::Pop;
  Sound sound;  // how it is played, from the recipe
  std::vector<Section> sections;
  std::vector<Note> lead;
  std::vector<Note> bass;
  std::vector<Note> chords;  // one entry per chord tone
  std::vector<DrumHit> drums;
  std::vector<Riser> risers;

  double BarTime(int bar) const { return bar * this->bar; }
};

// Writes the whole arrangement of a recipe; deterministic in the recipe's seed.
Score Arrange(const Recipe& recipe);

}  // namespace compose
