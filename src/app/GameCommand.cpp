// `pulsehop` / `pulsehop game`: the game itself: the splash, the home screen with its genre pages of songs,
// the loading screen and every run, in a window, with the player's progress kept in the data folder.
#include <cstdio>
#include <optional>
#include <string>

#include "app/Command.h"
#include "app/AudioOffsetOption.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/GameWindow.h"
#include "app/RunDresser.h"
#include "app/RunFolders.h"
#include "app/WindowOptions.h"
#include "app/drive/DriveSession.h"
#include "engine/core/SceneManager.h"
#include "engine/math/PlatformRandom.h"
#include "scenes/StartScene.h"
#include "services/standin/StandInScenario.h"
#include "toolkit/random/Random.h"

namespace {

using Ryzo::Scripts::Gameplay::Bot::BotMode;

// Returns the given status for the caller to pass on: 2 for unusable options or set-up files, 1
// when no window can be opened.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "pulsehop game: %s\n", message.c_str());
  return status;
}

// Reads the options first, then sets up folders, preferences, random seeds, the drive session and
// the window, in that order, and only then loads the start scene and runs frames until something
// ends the loop.
int RunGame(std::span<const std::string> args) {
  app::CommandLine line(args, {"window", "seed", "assets", "data-dir", "content-url", "drive", "trace", "bot",
                               "safe-area", "audio-offset", "services"});
  // Must come before the Ok() check, because a seed that is no whole number sets the line's error
  // only when it is read.
  const auto seedOption = line.Integer("seed");
  if (!line.Ok()) return Fail(line.Error() + " (see pulsehop game --help)", 2);
  if (!line.Positionals().empty()) return Fail("takes no positional arguments", 2);
  app::GameWindowOptions options;
  if (std::string error; !app::ReadWindowOptions(line, options, error)) return Fail(error, 2);
  std::optional<int> audioOffset;
  // Only read here; it can be stored once UseRunFolders has succeeded.
  if (std::string error; !app::ReadAudioOffsetOption(line, audioOffset, error)) return Fail(error, 2);
  // Finishing each frame puts the GPU's work into its recorded time, and keeping the frames gives
  // PrintFrameStats its list. Both cost something, so they are on only with --stats.
  options.finishFrames = line.Has("stats");
  options.keepFrames = line.Has("stats");
  std::optional<BotMode> bot;
  if (const auto mode = line.Value("bot")) {
    bot = BotMode::Parse(*mode);
    if (!bot) return Fail("--bot is perfect, sloppy or miss-at=N with N at least 1", 2);
  }
  // Without --services the default scenario is used.
  Ryzo::Scripts::Services::StandInScenario services;
  if (const auto file = line.Value("services")) {
    auto loaded = Ryzo::Scripts::Services::LoadScenarioFile(*file);
    if (!loaded.scenario) return Fail(loaded.error, 2);
    services = *loaded.scenario;
  }
  std::string folderError;
  if (!app::UseRunFolders(line, app::Progress::Saved, folderError)) return Fail(folderError, 2);
  app::ApplyAudioOffsetOption(audioOffset);

  // A negative seed is accepted and wraps to a large unsigned number, so it still gives a
  // repeatable run.
  const std::uint64_t seed = seedOption ? static_cast<std::uint64_t>(*seedOption) : engine::RandomGenerator::TimeSeed();
  Vel_Package::Random::Seed(seed);
  // The xor gives this generator and the drive session seeds of their own, so they do not start
  // from the same number as Random, yet one --seed fixes all three.
  engine::PlatformRandom::Seed(seed ^ 0x6A09E667F3BCC909ull);
  std::string driveError;
  // Created before the window, so a drive option that cannot be used ends the command without one
  // opening.
  const auto drive = app::drive::DriveSession::Create(line, bot, seed ^ 0xBB67AE8584CAA73Bull, driveError);
  if (!drive) return Fail(driveError, 2);

  // Declared before the window, which keeps a pointer to it: locals are destroyed in reverse
  // order, so the application outlives the window.
  engine::Application application({.clock = engine::Clock::Real});
  std::string error;
  auto window = app::GameWindow::Open(application, options, error);
  if (!window) return Fail(error, 1);
  drive->Attach(*window);

  // The scenes have to be registered before LoadScene can find the start scene by its name.
  Ryzo::Scripts::Scenes::RegisterGameScenes(services);
  engine::SceneManager::LoadScene(Ryzo::Scripts::Scenes::kStartScene);
  // The run pictures follow the theme the start scene draws, so they exist from the second frame on.
  std::optional<app::RunDresser> dresser;
  // Ends when the window is closed, the game asks to quit or the drive session says it is done. A
  // paused game still returns true here, so AfterFrame is called then too.
  while (window->RunFrame()) {
    // Made once, after the first RunFrame. As a later local than the window it is destroyed first,
    // while the renderer it was given still exists.
    if (!dresser) dresser.emplace(window->renderer());
    if (!drive->AfterFrame()) break;
  }
  // The drive session decides the exit status, so a normal end of the loop is not by itself a
  // success.
  const int status = drive->Finish();
  if (line.Has("stats")) app::PrintFrameStats(window->Frames());
  return status;
}

}  // namespace

// The usage starts as a std::string so that the drive session's help can be appended to it.
PH_COMMAND(.name = "game", .summary = "start the game (the default)",
           .usage = std::string("usage: pulsehop [game] [--window WxH] [--fullscreen] [--no-vsync] [--safe-area L,T,R,B]\n"
                                "                [--drive SCRIPT|-] [--trace FILE] [--bot MODE] [--services FILE]\n"
                                "                [--content-url URL] [--seed N] [--assets DIR] [--data-dir DIR] [--audio-offset MS]\n\n"
                                "Starts the game: the splash, then the home screen with the songs by genre (the very\n"
                                "first start goes straight into a run of the first song). Pick a song's row to hear it,\n"
                                "Play to play it; drag left and right to land on the tiles. F11 switches fullscreen.\n"
                                "--bot perfect|sloppy|miss-at=N puts the autoplay bot on every run the game starts.\n"
                                "--services FILE scripts the stand-in adverts, consent form and analytics (JSON). --stats prints\n"
                                "frame-time percentiles (the GPU's work included) and the slowest frames at the end.\n"
                                "--content-url URL is where songs that are not built in are downloaded from\n"
                                "(pulsehop serve; http://127.0.0.1:8737/ by default). --audio-offset MS (-300 to 300) sets\n"
                                "how late the player hears the music, as the settings screen does, and keeps it.\n\n") +
                    app::drive::DriveSession::kHelp,
           .run = RunGame);
