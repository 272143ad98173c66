#pragma once
// A beat map of `tiles` tiles at 150 BPM, a beat or half a beat apart (three tiles a second), with
// switches, decorations, colour changes, drops, highlights and moving tiles sprinkled as a shipped song
// has them. Length and density are what the arena benchmarks vary and hold.
#include <string>

namespace bench {

inline std::string SyntheticLevel(int tiles) {
  std::string tileList, switches, decors;
  float t = 0.4f;
  for (int i = 0; i < tiles; ++i) {
    const int colour = i % 40 == 20 ? 1 : 0;
    const int drop = i % 64 == 32 ? 1 : 0;
    const int move = i % 50 == 25 ? 1 : 0;
    tileList += (i ? "," : "") + std::to_string(t) + "," + std::to_string(move) + "," + std::to_string(colour) + "," +
                std::to_string(drop);
    if (i % 4 == 2) switches += (switches.empty() ? "" : ",") + std::to_string(t) + "," + std::to_string(i % 3);
    if (i % 6 == 0) decors += (decors.empty() ? "" : ",") + std::to_string(t) + "," + std::to_string(i % 2);
    t += i % 3 == 0 ? 0.2f : 0.4f;
  }
  return "150|1|" + std::to_string(t + 5) + "|Long|Bench|Tile#timestamp,action,colorChange,dropBeat#" + tileList +
         "&Switch#timestamp,type#" + switches + "&Decor#timestamp,side#" + decors +
         "&High Light Range#timestamp,length#60,20,300,30&Song Range#timestamp,scaleVolume,startBeginLength,length,"
         "endStopLength#0.4,1,0.4," +
         std::to_string(t - 1) + ",1";
}

}  // namespace bench
