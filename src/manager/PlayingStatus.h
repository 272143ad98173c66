#pragma once
// Where a run stopped: carried from the run controller to the revive and end screens and back into the
// next arena, so a revived run continues from here. Created once by GamePref; overwritten or Reset,
// never replaced.

namespace Ryzo::Scripts::Manager {

struct PlayingStatus {
  int OnsetIndex = -1;         // last onset judged; -1 for none
  float CurrentTime = 0;       // run seconds; the next arena starts its clock here
  int Score = 0;               // the next arena starts with it; the end screen pays it out
  float Rank = 0;              // stars, 0 to 3
  bool ResetMapColor = true;   // true: the next arena draws a fresh colour set
  int CurrentMapColor = 0;     // colour set id kept when ResetMapColor is false

  void Reset() { *this = PlayingStatus{}; }
};

}  // namespace Ryzo::Scripts::Manager
