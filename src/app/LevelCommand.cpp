// `pulsehop level FILE`: checks a beat map, builds its level with a fresh lateral layout and prints it as
// JSON, so authors can see what a run would play.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "engine/math/PlatformRandom.h"
#include "engine/storage/Files.h"
#include "levels/BeatMapCheck.h"
#include "levels/HopMusicData.h"
#include "levels/TileSwitchParam.h"
#include "toolkit/random/Random.h"

namespace {

using Ryzo::Scripts::Levels::BeatMapCheck;
using Ryzo::Scripts::Levels::HopMusicData;
using Ryzo::Scripts::Levels::OnsetRawData;
using Ryzo::Scripts::Levels::TileSwitchParam;
using Json = nlohmann::ordered_json;
using app::ShortestFloat;

// The ordered JSON type keeps keys as they are inserted, so the order of these statements is the
// order of the output. Song facts come from raw, the tiles and everything after them from level,
// which must already be laid out for x to mean anything.
Json LevelJson(const OnsetRawData& raw, const HopMusicData& level) {
  Json out;
  out["bpm"] = ShortestFloat(raw.Bpm());
  out["beatDuration"] = ShortestFloat(raw.BeatDuration());
  out["audioStartTime"] = ShortestFloat(raw.AudioStartTime());
  out["runDuration"] = ShortestFloat(raw.RunDuration());
  out["songName"] = raw.SongName();
  out["authorName"] = raw.AuthorName();
  // Each list starts as an explicit empty array, so a level with no entries prints [] and the key
  // is still there.
  out["tiles"] = Json::array();
  for (const auto& t : level.DataTiles())
    out["tiles"].push_back({{"index", t.tileIndex},
                            {"timestamp", ShortestFloat(t.timestamp)},
                            {"duration", ShortestFloat(t.duration)},
                            {"action", t.action},
                            {"colorChange", t.colorChange},
                            {"dropBeat", t.dropBeat},
                            {"x", ShortestFloat(t.xPosition)}});
  out["switches"] = Json::array();
  for (const auto& s : level.DataSwitches())
    out["switches"].push_back({{"timestamp", ShortestFloat(s.timestamp)},
                               {"type", s.type},
                               {"tileIndex", s.tileIndex},
                               {"speed", ShortestFloat(s.speed)}});
  out["switchGroups"] = Json::array();
  // The two braced pairs each begin with a string, which makes the JSON library build an object
  // from them and not a nested array.
  for (const auto& g : level.DataSwitchGroups())
    out["switchGroups"].push_back({{"fromIndex", g.fromIndex}, {"toIndex", g.toIndex}});
  out["decors"] = Json::array();
  for (const auto& d : level.DataDecors())
    out["decors"].push_back({{"timestamp", ShortestFloat(d.timestamp)}, {"side", d.side}});
  // Null stands for a level that gives no highlight ranges at all; a list that is present but
  // empty prints as [].
  out["highlights"] = nullptr;
  if (const auto& ranges = level.DataHighLightRanges()) {
    out["highlights"] = Json::array();
    for (const auto& h : *ranges)
      out["highlights"].push_back({{"timestamp", ShortestFloat(h.timestamp)}, {"length", ShortestFloat(h.length)}});
  }
  // At most one range exists, so this is a single object or null, never an array.
  out["songRange"] = nullptr;
  if (const auto& r = level.DataSongRange())
    out["songRange"] = {{"timestamp", ShortestFloat(r->timestamp)},
                        {"scaleVolume", ShortestFloat(r->scaleVolume)},
                        {"startBeginLength", ShortestFloat(r->startBeginLength)},
                        {"length", ShortestFloat(r->length)},
                        {"endStopLength", ShortestFloat(r->endStopLength)}};
  return out;
}

// Returns 2 for a wrong command line, 1 when a file cannot be used or the map fails its check, and
// 0 once the level is printed. Messages go to standard error, which leaves standard output to the
// JSON alone.
int RunLevel(std::span<const std::string> args) {
  app::CommandLine line(args, {"seed", "seek", "assets"});
  // Both numbers are read before Ok() is tested, so an error that reading them leaves in line is
  // caught by that one test.
  const auto seed = line.Integer("seed");
  const auto seek = line.Number("seek");
  if (!line.Ok() || line.Positionals().size() != 1) {
    std::fprintf(stderr, "pulsehop level: %s (see pulsehop level --help)\n",
                 line.Ok() ? "needs exactly one beat-map FILE" : line.Error().c_str());
    return 2;
  }
  const std::string& path = line.Positionals().front();
  // Tested before reading, so a folder gets its own message and not the general one about an
  // unreadable file.
  if (engine::Files::DirectoryExists(path)) {
    std::fprintf(stderr, "pulsehop level: %s is a folder, not a beat-map file\n", path.c_str());
    return 1;
  }
  const auto content = engine::Files::ReadText(path);
  if (!content) {
    std::fprintf(stderr, "pulsehop level: cannot read %s\n", path.c_str());
    return 1;
  }

  // Only TileSwitchParam.json is taken from this folder here; the beat map's path is used as
  // given.
  const std::string assets = line.Value("assets").value_or(PH_SOURCE_ASSETS);
  std::string error;
  // Loaded before the map is checked, so a bad parameter file is reported first and hides any
  // problems in the map.
  const auto param = TileSwitchParam::Load(assets + "/TileSwitchParam.json", error);
  if (!param) {
    std::fprintf(stderr, "pulsehop level: %s\n", error.c_str());
    return 1;
  }

  // Read fills problems and returns nothing when the map is refused; each problem is then printed
  // on its own line behind the file's path.
  std::vector<std::string> problems;
  auto parsed = BeatMapCheck::Read(*content, problems);
  if (!parsed) {
    for (const auto& problem : problems) std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    return 1;
  }
  // Seeding has to come before GenerateLayout. Without --seed neither generator is touched here.
  // The play command derives its second seed with the same constant, so change both together if
  // the same N is to seed both commands alike.
  if (seed) {
    const auto n = static_cast<std::uint64_t>(*seed);
    Vel_Package::Random::Seed(n);
    // A different stream for the platform's source, so the two never draw in lockstep.
    engine::PlatformRandom::Seed(n ^ 0x6A09E667F3BCC909ull);
  }
  // parsed is emptied by the move. The map is shared and const from here on: level is built on it,
  // and LevelJson reads the song facts from the same object.
  auto raw = std::make_shared<const OnsetRawData>(std::move(*parsed));
  HopMusicData level(raw);
  // One second is added to the start time: --seek 12.5 gives 13.5, and no --seek gives 1.
  const auto freeTime = static_cast<float>(seek.value_or(0.0)) + 1.0f;
  // Must run before LevelJson, which prints the tile positions chosen here.
  level.GenerateLayout(*param, freeTime);
  // Names are the author's bytes; anything that is not UTF-8 prints as U+FFFD rather than failing.
  const std::string json = LevelJson(*raw, level).dump(-1, ' ', false, Json::error_handler_t::replace);
  // The -1 indent above keeps the object on one line. JSON escapes control characters, a zero byte
  // included, so printing through c_str() cannot cut the text short.
  std::printf("%s\n", json.c_str());
  return 0;
}

}  // namespace

// The options in this text have to match the names RunLevel hands to CommandLine; a new one needs
// adding in both places.
PH_COMMAND(.name = "level", .summary = "check a beat map, build its level and print it as JSON",
           .usage =
               "usage: pulsehop level FILE [--seed N] [--seek T] [--assets DIR]\n\n"
               "Checks the beat map FILE, builds its level and lays the tiles out as a run would that\n"
               "starts at T seconds (default 0), then prints the level as one JSON object.\n"
               "A beat map that fails the check prints its problems on standard error (exit status 1), the\n"
               "first few of them and how many more there are.\n\n"
               "  --seed N      fix the random layout: the same N prints the same level\n"
               "  --seek T      the run's start time in seconds; tiles up to T + 1 stay in the middle\n"
               "  --assets DIR  where TileSwitchParam.json lives (default: the source assets)",
           .run = RunLevel);
