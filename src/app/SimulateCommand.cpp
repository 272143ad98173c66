// `pulsehop simulate`: one whole run headless, played by the autoplay bot on the simulated clock with the
// null audio device, printed as one JSON object. Authors use it to check a song plays; tests use it to
// check the run's rules over every song and theme.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "app/RunFolders.h"
#include "engine/math/PlatformRandom.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "scenes/GameplaySceneRun.h"

namespace {

using Ryzo::Scripts::Scenes::GameplaySceneRun;
using Ryzo::Scripts::Scenes::RunSetup;
using Json = nlohmann::ordered_json;
using app::ShortestFloat;

// Turns the options into a RunSetup, plays that run to its end and prints the result as one line
// of JSON on stdout. The option values are checked before the run is built, and the folders are
// set up before it too, since the run is prepared from them. Prepare must succeed before Play, and
// Result is read only after Play. Failures go through one helper to stderr: status 2 for bad
// options or folders, 1 for a run that cannot be prepared or played.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "pulsehop simulate: %s\n", message.c_str());
  return status;
}

// A number option that is absent is an empty optional, which keeps "not given" apart from a given
// 0: --seed 0 is a real seed, while no --seed draws one from the time.
int RunSimulate(std::span<const std::string> args) {
  app::CommandLine line(args, {"song", "bot", "theme", "seed", "fps", "seek", "score", "assets", "data-dir"});
  const auto seed = line.Integer("seed");
  const auto theme = line.Integer("theme");
  const auto fps = line.Number("fps");
  const auto seek = line.Number("seek");
  const auto score = line.Integer("score");
  if (!line.Ok()) return Fail(line.Error() + " (see pulsehop simulate --help)", 2);
  if (!line.Positionals().empty()) return Fail("takes no positional arguments", 2);
  const auto song = line.Value("song");
  if (!song || song->empty()) return Fail("needs --song ID", 2);

  RunSetup setup;
  setup.songID = *song;
  const std::string botText = line.Value("bot").value_or("perfect");
  // The default goes through the same parser as a typed mode, so there is one path to setup.bot.
  const auto bot = Ryzo::Scripts::Gameplay::Bot::BotMode::Parse(botText);
  if (!bot) return Fail("--bot is perfect, sloppy or miss-at=N with N at least 1", 2);
  setup.bot = *bot;
  // Without --theme the setup keeps its own initial theme. The range is checked before the cast
  // because the cast itself checks nothing: 4 would pass through as a MapType.
  if (theme) {
    if (*theme < 1 || *theme > 3) return Fail("--theme is 1, 2 or 3", 2);
    setup.theme = static_cast<Ryzo::Scripts::Manager::MapType>(*theme);
  }
  // Written as a negated range so that a NaN, for which both comparisons are false, would be
  // refused too; the limits 1 and 1000 themselves pass.
  if (fps && !(*fps >= 1 && *fps <= 1000)) return Fail("--fps is between 1 and 1000", 2);
  setup.fps = fps.value_or(60);
  if (seek && *seek < 0) return Fail("--seek is a time in seconds, at least 0", 2);
  setup.seek = static_cast<float>(seek.value_or(0));
  if (score && *score < 0) return Fail("--score is at least 0", 2);
  setup.score = static_cast<int>(score.value_or(0));
  // A negative seed wraps modulo 2^64, so -1 becomes 18446744073709551615; it is still one fixed
  // seed.
  setup.seed = seed ? static_cast<std::uint64_t>(*seed) : engine::RandomGenerator::TimeSeed();

  std::string error;
  if (!app::UseRunFolders(line, app::Progress::InMemory, error)) return Fail(error, 2);

  GameplaySceneRun run(setup);
  if (!run.Prepare(error)) return Fail(error, 1);
  if (!run.Play(error)) return Fail(error, 1);

  const auto result = run.Result();
  // The ordered JSON type keeps the keys in the order they are assigned below, so moving a line
  // changes the output.
  Json out;
  out["song"] = result.song;
  out["theme"] = result.theme;
  out["state"] = result.state;
  out["score"] = result.score;
  out["rank"] = ShortestFloat(result.rank);
  out["perfect"] = result.perfect;
  out["great"] = result.great;
  out["cool"] = result.cool;
  out["tiles"] = result.tiles;
  out["timePlaying"] = ShortestFloat(result.timePlaying);
  out["frames"] = result.frames;
  out["onsetIndex"] = result.onsetIndex;
  // An indent of -1 puts the object on one line. With the replace handler, a byte in a string that
  // is not valid UTF-8 is printed as U+FFFD; the default handler would throw and lose the result
  // of a finished run.
  std::printf("%s\n", out.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace

PH_COMMAND(.name = "simulate", .summary = "play a whole run headless with the autoplay bot, print the result as JSON",
           .usage =
               "usage: pulsehop simulate --song ID [--bot perfect|sloppy|miss-at=N] [--theme 1|2|3]\n"
               "                         [--seed N] [--fps F] [--seek T] [--score S]\n"
               "                         [--assets DIR] [--data-dir DIR]\n\n"
               "Builds the gameplay scene for the song ID (its AssetID) on a simulated clock with no audio\n"
               "output, lets the autoplay bot steer through the real touch input until the run ends, and\n"
               "prints one JSON object: song, theme, state (\"finished\" or \"revive\"), score, rank,\n"
               "perfect, great, cool, tiles (the tiles this run judges), timePlaying, frames, onsetIndex.\n\n"
               "  --bot MODE     perfect (default): aims at tile centres; sloppy: with a random lateral\n"
               "                 error, so Great and Cool happen too; miss-at=N: perfect, then misses tile N\n"
               "  --theme K      the visual theme (default: drawn at random, as the game does)\n"
               "  --seed N       fixes every random draw: the same N plays the same run (default: time)\n"
               "  --fps F        frames per second of the simulated clock (default 60)\n"
               "  --seek T       start as a revived run would, at T seconds ...\n"
               "  --score S      ... with the score S (both default 0)\n"
               "  --assets DIR   a folder laid over the shipped data: its files win, the rest comes from\n"
               "                 the shipped assets and the songs the build made\n"
               "  --data-dir DIR the data folder: songs on the device are read from it and progress is\n"
               "                 kept in its preferences (default: the player's data folder, with\n"
               "                 progress kept in memory only)",
           .run = RunSimulate);
