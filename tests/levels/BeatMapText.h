#pragma once
// Builds small beat-map texts for tests: a header and marks given as column names and flat values.
#include <string>
#include <vector>

namespace Ryzo::Scripts::Levels::test {

struct MarkText {
  std::string name;
  std::string columns;  // "timestamp,type"
  std::string values;   // "1.5,0,2.5,2"
};

struct BeatMapText {
  std::string bpm = "120";
  std::string audioStart = "0";
  std::string runDuration = "10";
  std::string song = "Song";
  std::string author = "Author";
  std::vector<MarkText> marks;

  std::string Text() const {
    std::string text = bpm + "|" + audioStart + "|" + runDuration + "|" + song + "|" + author + "|";
    for (std::size_t i = 0; i < marks.size(); ++i)
      text += (i ? "&" : "") + marks[i].name + "#" + marks[i].columns + "#" + marks[i].values;
    return text;
  }
};

// Onsets at 0.5, 1.0, ..., 4.0 s, switches at 1.5 s (type 0) and 3 s (type 2), two decorations and a
// song range: a level that passes the check.
inline BeatMapText SmallLevel() {
  return {.marks = {
              {"Tile", "timestamp,action,colorChange,dropBeat",
               "0.5,0,0,0,1.0,0,0,0,1.5,0,1,0,2.0,1,0,0,2.5,0,0,1,3.0,0,0,0,3.5,0,0,0,4.0,0,0,0"},
              {"Switch", "timestamp,type", "1.5,0,3.0,2"},
              {"Decor", "timestamp,side", "1,0,2,1"},
              {"Song Range", "timestamp,scaleVolume,startBeginLength,length,endStopLength", "0.5,0.8,0.5,3,1"},
          }};
}

}  // namespace Ryzo::Scripts::Levels::test
