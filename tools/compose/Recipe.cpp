/*
 * Turns JSON files into checked recipes and song metadata. Both loaders parse through ReadJson,
 * stop at the first problem and report it with the file's path in front. Names are matched
 * exactly, case included, mostly against the constant tables below. A recipe's sound starts from
 * its style and is then overridden field by field, so the style has to be read first. Absent
 * required fields and wrong types surface as json exceptions, which each loader catches and turns
 * into its error text.
 */
#include "Recipe.h"

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace compose {
namespace {

using nlohmann::json;

struct Named {
  const char* name;
  SectionKind kind;
};
// Read in both directions: LoadRecipe looks up a kind by name, SectionName a name by kind. The
// array size has to match the number of entries, since a missing one would leave a null name for
// the string comparison.
constexpr std::array<Named, 7> kSectionNames{{{"intro", SectionKind::Intro},
                                              {"verse", SectionKind::Verse},
                                              {"chorus", SectionKind::Chorus},
                                              {"build", SectionKind::Build},
                                              {"drop", SectionKind::Drop},
                                              {"break", SectionKind::Break},
                                              {"outro", SectionKind::Outro}}};

// One row of a name table; ReadChoice works on any enum through it, so a new voice or kit needs a
// row here and a larger array size, but no new parsing code.
template <class E>
struct Choice {
  const char* name;
  E value;
};
constexpr std::array<Choice<LeadVoice>, 8> kLeads{{{"saw", LeadVoice::Saw},
                                                   {"supersaw", LeadVoice::Supersaw},
                                                   {"square", LeadVoice::Square},
                                                   {"pluck", LeadVoice::Pluck},
                                                   {"mallet", LeadVoice::Mallet},
                                                   {"bell", LeadVoice::Bell},
                                                   {"flute", LeadVoice::Flute},
                                                   {"guitar", LeadVoice::Guitar}}};
constexpr std::array<Choice<BassVoice>, 5> kBasses{{{"sub", BassVoice::Sub},
                                                    {"round", BassVoice::Round},
                                                    {"synth", BassVoice::Synth},
                                                    {"reese", BassVoice::Reese},
                                                    {"picked", BassVoice::Picked}}};
constexpr std::array<Choice<ChordVoice>, 6> kChordVoices{{{"piano", ChordVoice::Piano},
                                                          {"epiano", ChordVoice::EPiano},
                                                          {"pad", ChordVoice::Pad},
                                                          {"strings", ChordVoice::Strings},
                                                          {"organ", ChordVoice::Organ},
                                                          {"guitar", ChordVoice::Guitar}}};
constexpr std::array<Choice<Kit>, 5> kKits{{{"punchy", Kit::Punchy},
                                            {"electro", Kit::Electro},
                                            {"round", Kit::Round},
                                            {"dusty", Kit::Dusty},
                                            {"live", Kit::Live}}};

// What a style plays when the recipe names no instruments of its own.
Sound StyleSound(Style style) {
  switch (style) {
    case Style::Edm:
      return {.lead = LeadVoice::Supersaw, .bass = BassVoice::Reese, .chords = ChordVoice::Pad, .kit = Kit::Punchy,
              .room = 0.5, .echo = 0.75, .air = 3.0};
    case Style::Lofi:
      return {.lead = LeadVoice::Mallet, .bass = BassVoice::Round, .chords = ChordVoice::EPiano, .kit = Kit::Dusty,
              .room = 0.6, .echo = 0.75, .air = 1.0};
    case Style::Rock:
      return {.lead = LeadVoice::Guitar, .bass = BassVoice::Picked, .chords = ChordVoice::Guitar, .kit = Kit::Live,
              .room = 0.3, .echo = 0.5, .air = 2.0};
    case Style::Pop:
      break;
  }
  return {};
}

// Reads `field` of the "sound" object into `out` when present; false (with `error`) for an unknown name.
template <class E, size_t N>
bool ReadChoice(const json& sound, const char* field, const std::array<Choice<E>, N>& choices, E& out,
                std::string& error) {
  // Absent is not an error: `out` keeps the style's value that the caller put there.
  if (!sound.contains(field)) return true;
  // A value that is not a string throws here and ends up in LoadRecipe's catch.
  const std::string name = sound.at(field).get<std::string>();
  for (const auto& choice : choices) {
    if (name == choice.name) {
      out = choice.value;
      return true;
    }
  }
  error = std::string("unknown ") + field + " \"" + name + "\"";
  return false;
}

// Semitones above C, 0 to 11, with sharp and flat spellings sharing a number: "C#" and "Db" both
// give 1. Other spellings, such as "Cb" or a lower-case "c", give nothing.
std::optional<int> PitchClass(const std::string& key) {
  static const std::array<const char*, 12> names{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  static const std::array<const char*, 12> flats{"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
  for (int i = 0; i < 12; ++i) {
    if (key == names[i] || key == flats[i]) return i;
  }
  return std::nullopt;
}

std::optional<json> ReadJson(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  // The last argument turns parse exceptions off, so broken text comes back as a discarded value.
  // This function runs outside the loaders' try blocks, where a throw would escape to their
  // callers.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + ": not a JSON object";
    return std::nullopt;
  }
  return doc;
}

}  // namespace

const char* SectionName(SectionKind kind) {
  for (const auto& named : kSectionNames) {
    if (named.kind == kind) return named.name;
  }
  // Kinds outside the table still get a printable string, never null.
  return "?";
}

bool IsSafeAssetID(const std::string& id) {
  // Refusing a leading dot rules out "." and ".." as well as hidden names. Path separators fail
  // the character check below, so an ID stays a single path component.
  if (id.empty() || id.front() == '.' || id.front() == ' ') return false;
  // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
  // may hold for bytes above 127.
  for (unsigned char c : id) {
    if (!std::isalnum(c) && c != ' ' && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

Loaded<Recipe> LoadRecipe(const std::filesystem::path& file) {
  Loaded<Recipe> out;
  auto doc = ReadJson(file, out.error);
  if (!doc) return out;
  // Returns a copy of `out` with only the error filled in. The value is assigned after the last
  // check, so a failed load never carries a half-read recipe.
  auto fail = [&](const std::string& why) {
    out.error = file.string() + ": " + why;
    return out;
  };
  try {
    Recipe recipe;
    recipe.assetID = doc->at("assetID").get<std::string>();
    if (!IsSafeAssetID(recipe.assetID)) return fail("assetID may hold only letters, digits, blanks, - _ .");
    recipe.bpm = doc->at("tempo").get<double>();
    // Both ends are allowed: 60 and 200 pass.
    if (recipe.bpm < 60.0 || recipe.bpm > 200.0) return fail("tempo must lie in 60 to 200 BPM");
    auto root = PitchClass(doc->at("key").get<std::string>());
    if (!root) return fail("unknown key");
    recipe.keyRoot = *root;
    const std::string scale = doc->at("scale").get<std::string>();
    // Semitone steps above the root. Dorian is minor with the sixth raised from 8 to 9 and counts
    // as minor; mixolydian is major with the seventh lowered from 11 to 10. Key A (9) in minor
    // puts the third at 9 + 3 = 12, which is C.
    if (scale == "major") {
      recipe.scale = {0, 2, 4, 5, 7, 9, 11};
    } else if (scale == "minor") {
      recipe.scale = {0, 2, 3, 5, 7, 8, 10};
      recipe.isMinor = true;
    } else if (scale == "dorian") {
      recipe.scale = {0, 2, 3, 5, 7, 9, 10};
      recipe.isMinor = true;
    } else if (scale == "mixolydian") {
      recipe.scale = {0, 2, 4, 5, 7, 9, 10};
    } else {
      return fail("unknown scale \"" + scale + "\"");
    }
    const std::string style = doc->at("style").get<std::string>();
    if (style == "pop") {
      recipe.style = Style::Pop;
    } else if (style == "edm") {
      recipe.style = Style::Edm;
    } else if (style == "lofi") {
      recipe.style = Style::Lofi;
    } else if (style == "rock") {
      recipe.style = Style::Rock;
    } else {
      return fail("unknown style \"" + style + "\"");
    }
    recipe.seed = doc->at("seed").get<uint64_t>();
    // Sections keep the order of the file. An unknown kind or a bad bar count rejects the whole
    // recipe rather than skipping the entry.
    for (const auto& entry : doc->at("sections")) {
      SectionPlan plan;
      const std::string kind = entry.at("kind").get<std::string>();
      bool known = false;
      for (const auto& named : kSectionNames) {
        if (kind == named.name) {
          plan.kind = named.kind;
          known = true;
        }
      }
      if (!known) return fail("unknown section kind \"" + kind + "\"");
      plan.bars = entry.at("bars").get<int>();
      if (plan.bars < 1 || plan.bars > 64) return fail("a section needs 1 to 64 bars");
      recipe.sections.push_back(plan);
    }
    if (recipe.sections.empty()) return fail("no sections");
    // Has to come before the overrides, which change only the fields they find. A lofi recipe with
    // just "kit": "live" keeps its mallet lead, round bass, electric piano and room of 0.6.
    recipe.sound = StyleSound(recipe.style);
    if (doc->contains("sound")) {
      const json& sound = doc->at("sound");
      std::string why;
      // The chain stops at the first unknown name, so `why` describes that one.
      if (!ReadChoice(sound, "lead", kLeads, recipe.sound.lead, why) ||
          !ReadChoice(sound, "bass", kBasses, recipe.sound.bass, why) ||
          !ReadChoice(sound, "chords", kChordVoices, recipe.sound.chords, why) ||
          !ReadChoice(sound, "kit", kKits, recipe.sound.kit, why))
        return fail(why);
      // An absent number keeps the style's value, while one of the wrong type throws. If "sound"
      // is not an object, the lookups above find nothing and this call throws, so the recipe is
      // still refused.
      recipe.sound.room = sound.value("room", recipe.sound.room);
      recipe.sound.echo = sound.value("echo", recipe.sound.echo);
      recipe.sound.air = sound.value("air", recipe.sound.air);
      // The mixer scales its reverb sends by room and switches the echo send off at 0. Negative
      // air is valid and turns the treble shelf into a cut.
      if (recipe.sound.room < 0.0 || recipe.sound.room > 1.0) return fail("room must lie in 0 to 1");
      if (recipe.sound.echo < 0.0 || recipe.sound.echo > 2.0) return fail("echo must lie in 0 to 2 beats");
      if (std::fabs(recipe.sound.air) > 6.0) return fail("air must lie in -6 to 6 dB");
    }
    out.value = std::move(recipe);
  } catch (const json::exception& e) {
    // Reached from any at, get or value call above, so the library's own message tells what was
    // missing or mistyped.
    return fail(e.what());
  }
  return out;
}

// All six fields are required, and the two flags must be real JSON booleans: 0 or 1 throws.
Loaded<SongMeta> LoadSongMeta(const std::filesystem::path& file) {
  Loaded<SongMeta> out;
  auto doc = ReadJson(file, out.error);
  if (!doc) return out;
  try {
    SongMeta meta;
    meta.assetID = doc->at("assetID").get<std::string>();
    meta.songName = doc->at("songName").get<std::string>();
    meta.author = doc->at("author").get<std::string>();
    meta.musicKind = doc->at("musicKind").get<std::string>();
    meta.isBuiltin = doc->at("isBuiltin").get<bool>();
    meta.isSpecialSong = doc->at("isSpecialSong").get<bool>();
    // The comparison is exact, blanks included: "Sun" by "Duo" must have the ID "Sun - Duo".
    if (meta.assetID != meta.songName + " - " + meta.author) {
      out.error = file.string() + ": assetID must be songName - author";
      return out;
    }
    // As the ID is by now known to be built from title and author, this limits their characters
    // too: an apostrophe in a title is refused. musicKind is not restricted.
    if (!IsSafeAssetID(meta.assetID)) {
      out.error = file.string() + ": assetID may hold only letters, digits, blanks, - _ .";
      return out;
    }
    out.value = std::move(meta);
  } catch (const json::exception& e) {
    out.error = file.string() + ": " + e.what();
  }
  return out;
}

}  // namespace compose
