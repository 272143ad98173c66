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

// The song's own instruments: which voice plays each part, and the space they play in.
enum class LeadVoice { Saw, Supersaw, Square, Pluck, Mallet, Bell, Flute, Guitar };
enum class BassVoice { Sub, Round, Synth, Reese, Picked };
enum class ChordVoice { Piano, EPiano, Pad, Strings, Organ, Guitar };
enum class Kit { Punchy, Electro, Round, Dusty, Live };

struct Sound {
  LeadVoice lead = LeadVoice::Saw;
  BassVoice bass = BassVoice::Synth;
  ChordVoice chords = ChordVoice::Piano;
  Kit kit = Kit::Round;
  double room = 0.4;   // 0 a dry booth .. 1 a hall: the reverb's size and send
  double echo = 0.75;  // the delay bus's time in beats; 0 for none
  double air = 2.0;    // dB of high shelf on the master, for a darker or brighter song
};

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
  Sound sound;  // "sound" in the recipe; the style's usual set where left out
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
