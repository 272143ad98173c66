#pragma once
// A song recipe (assets/recipes/*.json) and the song description it belongs to (assets/Songs/*.json).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace compose {

enum class Style { Pop, Edm, Lofi, Rock };
enum class SectionKind { Intro, Verse, Chorus, Build, Drop, Break, Outro };

struct SectionPlan {
  SectionKind kind = SectionKind::Verse;
  int bars = 8;  // bars of 4/4
};

struct Recipe {
  std::string assetID;
  double bpm = 120.0;       // beats per minute
  int keyRoot = 0;          // pitch class, 0 = C
  std::vector<int> scale;   // semitones above the root, ascending, starting at 0
  bool isMinor = false;
  Style style = Style::Pop;
  uint64_t seed = 1;
  std::vector<SectionPlan> sections;
};

// The fields of the song description the composer needs.
struct SongMeta {
  std::string assetID;
  std::string songName;
  std::string author;
  std::string musicKind;  // "Pop", "Edm" or "More"
  bool isBuiltin = true;
  bool isSpecialSong = false;
};

template <class T>
struct Loaded {
  std::optional<T> value;
  std::string error;  // set when value is empty
};

Loaded<Recipe> LoadRecipe(const std::filesystem::path& file);
Loaded<SongMeta> LoadSongMeta(const std::filesystem::path& file);

// Ids become file names and zip entries: letters, digits, blanks, '-', '_' and '.' only.
bool IsSafeAssetID(const std::string& id);

const char* SectionName(SectionKind kind);

}  // namespace compose
