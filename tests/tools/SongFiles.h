#pragma once
// The generated songs as the game would find them: song descriptions and recipes from the source tree,
// beat maps and audio from the build tree (plain files for built-in songs, zip archives otherwise).
#include <optional>
#include <string>
#include <vector>

namespace songs {

struct Audio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> left, right;
  double Seconds() const { return sampleRate ? static_cast<double>(left.size()) / sampleRate : 0.0; }
};

struct Version {
  std::string id;        // AssetID, or AssetID + " - Demo"
  std::string beatMap;   // the text
  Audio audio;
  std::string problem;   // why it could not be loaded; empty when loaded
};

struct SectionPlan {
  std::string kind;
  int bars = 0;
};

struct Song {
  std::string assetID, songName, author, musicKind;
  bool isBuiltin = false, isSpecialSong = false;
  std::string urlPathFullSong, urlPathDemo;
  double tempo = 0.0;  // from the recipe
  std::vector<SectionPlan> sections;
};

// Every song description under assets/Songs, sorted by id, with its recipe.
const std::vector<Song>& AllSongs();
const Song* FindSong(const std::string& assetID);

// Loads a version of a song from the build tree (cached: each file is decoded once per test run).
const Version& LoadVersion(const Song& song, bool demo);

// Decodes Ogg or WAV bytes.
std::optional<Audio> DecodeAudio(const std::string& bytes);

}  // namespace songs
