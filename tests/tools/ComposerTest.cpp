// The composer refuses a broken recipe or song description with a message and writes nothing, so a
// slip in authored data fails the build instead of shipping a broken song.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Breaks one thing at a time in a valid recipe and song description, runs the composer on them as
// a separate process and looks for its complaint. A case holds only patches over the two base
// documents, so these must stay acceptable on their own; otherwise a case could fail for the wrong
// reason. At four beats a bar, the 48 bars at tempo 120 last 96 s, inside the allowed length.
const json kRecipe = {{"assetID", "Tiny Tune - Test Band"},
                      {"tempo", 120},
                      {"key", "C"},
                      {"scale", "major"},
                      {"style", "pop"},
                      {"seed", 1},
                      {"sections", json::array({{{"kind", "verse"}, {"bars", 24}}, {{"kind", "chorus"}, {"bars", 24}}})}};
// Agrees with the recipe on purpose: assetID is songName, a dash and author, and musicKind fits
// the style. Changing just one of these fields is enough to make a case.
const json kDescription = {{"assetID", "Tiny Tune - Test Band"}, {"songName", "Tiny Tune"}, {"author", "Test Band"},
                           {"musicKind", "Pop"}, {"isSpecialSong", false}, {"isBuiltin", true},
                           {"urlPathFullSong", ""}, {"urlPathDemo", ""}};

struct Case {
  const char* name;
  json recipe;          // merged over kRecipe; null: no recipe file
  json description;     // merged over kDescription; null: no description file
  const char* message;  // part of the composer's complaint
};

// Finds the composer in the `tools` folder next to PH_BINARY. The output streams are merged, so a
// complaint is found whichever one it was written to.
testing_process::Outcome RunComposer(const fs::path& dir) {
  const fs::path composer = fs::path(PH_BINARY).parent_path() / "tools" / "ph_compose";
  return testing_process::RunProgram(composer,
                                     {"--recipes", (dir / "recipes").string(), "--songs", (dir / "Songs").string(),
                                      "--music", (dir / "Music").string(), "--content", (dir / "content").string()},
                                     testing_process::Streams::Merged);
}

TEST(Composer, RejectsBrokenRecipesAndWritesNothing) {
  // An empty object changes nothing, while null leaves the file out. A patch replaces an array
  // whole, so a `sections` patch drops the base's 48 bars: 8 bars at tempo 120 last only 16 s.
  const std::vector<Case> cases{
      {"unknown scale", {{"scale", "lydian-ish"}}, json::object(), "unknown scale"},
      {"tempo out of range", {{"tempo", 400}}, json::object(), "tempo must lie in"},
      {"too short a song",
       {{"sections", json::array({{{"kind", "verse"}, {"bars", 8}}})}},
       json::object(),
       "songs last 90 to 150 s"},
      {"unknown section",
       {{"sections", json::array({{{"kind", "bridge"}, {"bars", 8}}})}},
       json::object(),
       "unknown section kind"},
      {"id that leaves the folder", {{"assetID", "../Tiny Tune - Test Band"}}, json::object(), "assetID may hold only"},
      {"genre that does not fit the style", json::object(), {{"musicKind", "Edm"}}, "disagree"},
      {"id that is not name - author", json::object(), {{"author", "Other Band"}}, "songName - author"},
      {"unknown instrument", {{"sound", {{"lead", "theremin"}}}}, json::object(), "unknown lead \"theremin\""},
      {"unknown kit", {{"sound", {{"kit", "tin cans"}}}}, json::object(), "unknown kit"},
      {"room out of range", {{"sound", {{"room", 1.5}}}}, json::object(), "room must lie in"},
      {"echo out of range", {{"sound", {{"echo", -1}}}}, json::object(), "echo must lie in"},
      {"no song description", json::object(), nullptr, "cannot read"},
      {"no recipe at all", nullptr, json::object(), "no recipe to compose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("pulsehop-composer-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "recipes");
    fs::create_directories(dir / "Songs");
    if (!c.recipe.is_null()) {
      json recipe = kRecipe;
      // Merges nested objects key by key, and adds `sound`, which the base recipe lacks.
      recipe.merge_patch(c.recipe);
      // The unnamed stream closes at the end of this statement, so the file is complete before the
      // composer starts. Its name stays the same even when the case changes assetID.
      std::ofstream(dir / "recipes" / "Tiny Tune - Test Band.json") << recipe.dump();
    }
    if (!c.description.is_null()) {
      json description = kDescription;
      description.merge_patch(c.description);
      std::ofstream(dir / "Songs" / "Tiny Tune - Test Band.json") << description.dump();
    }
    const auto result = RunComposer(dir);
    // Expectations rather than assertions, so a failing case still removes its folder and the
    // remaining cases run.
    EXPECT_NE(result.status, 0);
    EXPECT_FALSE(result.signalled) << "a crash is no refusal";
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
    // A missing folder and an empty one both count as nothing written.
    EXPECT_FALSE(fs::exists(dir / "Music") && !fs::is_empty(dir / "Music"));
    fs::remove_all(dir);
  }
}

}  // namespace
