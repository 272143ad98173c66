// `pulsehop play`: a run of one song in a window, started at once without the menus. The player steers
// with the mouse (or a finger); --autoplay lets the bot play. --screenshot renders one frame of the run
// on a simulated clock and exits; --stats reports frame times, draw calls and the run clock's steadiness
// at the end.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include "achievement/AchievementManager.h"
#include "app/Command.h"
#include "app/AudioOffsetOption.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/GameWindow.h"
#include "app/RunClockWatch.h"
#include "app/RunFolders.h"
#include "app/WindowOptions.h"
#include "app/SceneArt.h"
#include "app/drive/DriveSession.h"
#include "audio/FullSongLoader.h"
#include "audio/SongList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/math/PlatformRandom.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/bot/AutoplayBot.h"
#include "gameplay/bot/RunRecorder.h"
#include "gameplay/main/HopController.h"
#include "gameplay/score/ScoreController.h"
#include "manager/GamePref.h"
#include "reward/RewardManager.h"
#include "scenes/ArenaTemplate.h"
#include "scenes/StartScene.h"
#include "scenes/TestingScript.h"
#include "toolkit/random/Random.h"

namespace {

using Ryzo::Scripts::Audio::FullSongLoader;
using Ryzo::Scripts::Audio::SongInfo;
using Ryzo::Scripts::Audio::SongList;
using Ryzo::Scripts::Gameplay::Bot::AutoplayBot;
using Ryzo::Scripts::Gameplay::Bot::BotMode;
using Ryzo::Scripts::Gameplay::Bot::RunEnd;
using Ryzo::Scripts::Gameplay::Bot::RunRecorder;
using Ryzo::Scripts::Gameplay::Main::GameState;
using Ryzo::Scripts::Gameplay::Main::HopController;
using Ryzo::Scripts::Manager::MapType;
using Clock = std::chrono::steady_clock;

constexpr double kScreenshotStep = 1.0 / 60.0;

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "pulsehop play: %s\n", message.c_str());
  return status;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The start scene's catalogue; the entry of the song asked for, or null.
std::shared_ptr<SongInfo> BuildCatalogue(const std::string& id) {
  auto& object = engine::SceneObject::Create("SongList");
  object.SetActive(false);
  object.AddComponent<SongList>().GetListSongDescriptions();
  object.SetActive(true);
  return SongList::GetSongWithAssetID(id);
}

// The achievements and rewards of the shipped assets, so what the run advances is counted and kept.
void CreateProgressManagers() {
  auto& object = engine::SceneObject::Create("Progress");
  object.SetActive(false);
  object.AddComponent<Ryzo::Scripts::Achievement::AchievementManager>().GetListRewardData();
  object.AddComponent<Ryzo::Scripts::Reward::RewardManager>().GetListRewardData();
  object.SetActive(true);
}

// The full version from wherever it is (built in, on the device, or downloaded first), with one progress
// line in the terminal. Frames step by the real time that passes, so a download's stall limit counts
// real seconds on the simulated clock too.
bool MakePlayable(app::GameWindow& window, const std::shared_ptr<SongInfo>& song, bool simulated, std::string& error) {
  std::optional<bool> playable;
  std::string status;
  int shown = -1;
  auto show = [&](float fill) {
    const int percent = static_cast<int>(std::clamp(fill, 0.0f, 1.0f) * 100);
    if (percent == shown) return;
    shown = percent;
    std::printf("\r%s %3d%%", status.c_str(), percent);
    std::fflush(stdout);
  };
  FullSongLoader::Load(song, {.onStatus = [&](const std::string& line) { status = line; },
                              .onProgress = show,
                              .onDone =
                                  [&](bool ok, const std::string& message) {
                                    playable = ok;
                                    error = message;
                                  }});
  Clock::time_point last = Clock::now();
  while (!playable) {
    if (!simulated && !window.RunFrame()) break;
    if (simulated) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const Clock::time_point now = Clock::now();
      window.StepFrame(std::chrono::duration<double>(now - last).count(), false);
      last = now;
    }
  }
  if (shown >= 0) std::printf("\n");
  if (!playable) error = "the window was closed";
  return playable.value_or(false);
}

int RunPlay(std::span<const std::string> args) {
  const Clock::time_point started = Clock::now();
  app::CommandLine line(args, {"song", "theme", "bot", "window", "screenshot", "at", "seed", "assets", "data-dir",
                               "drive", "trace", "safe-area", "content-url", "audio-offset"});
  const auto theme = line.Integer("theme");
  const auto at = line.Number("at");
  const auto seedOption = line.Integer("seed");
  if (!line.Ok()) return Fail(line.Error() + " (see pulsehop play --help)", 2);
  if (!line.Positionals().empty()) return Fail("takes no positional arguments", 2);
  const auto song = line.Value("song");
  if (!song || song->empty()) return Fail("needs --song ID", 2);
  if (theme && (*theme < 1 || *theme > 3)) return Fail("--theme is 1, 2 or 3", 2);
  const auto screenshot = line.Value("screenshot");
  if (screenshot && !at) return Fail("--screenshot needs --at T (run seconds)", 2);
  if (at && !(std::isfinite(*at) && *at >= 0)) return Fail("--at is a run time in seconds, at least 0", 2);
  if (at && !screenshot) return Fail("--at goes with --screenshot FILE", 2);
  app::GameWindowOptions options;
  if (std::string error; !app::ReadWindowOptions(line, options, error)) return Fail(error, 2);
  std::optional<int> audioOffset;
  if (std::string error; !app::ReadAudioOffsetOption(line, audioOffset, error)) return Fail(error, 2);
  options.hidden = screenshot.has_value();
  options.sdlAudio = !screenshot;
  options.finishFrames = line.Has("stats");
  if (screenshot && line.Has("drive")) return Fail("--drive plays in the window; it does not go with --screenshot", 2);
  std::optional<BotMode> bot;
  if (const auto mode = line.Value("bot")) {
    bot = BotMode::Parse(*mode);
    if (!bot) return Fail("--bot is perfect, sloppy or miss-at=N with N at least 1", 2);
  } else if (line.Has("autoplay") || screenshot) {
    bot = BotMode::Parse("perfect");  // a screenshot has nobody to steer
  }

  std::string folderError;
  if (!app::UseRunFolders(line, app::Progress::Saved, folderError)) return Fail(folderError, 2);
  app::ApplyAudioOffsetOption(audioOffset);

  const std::uint64_t seed = seedOption ? static_cast<std::uint64_t>(*seedOption) : engine::RandomGenerator::TimeSeed();
  Vel_Package::Random::Seed(seed);
  engine::PlatformRandom::Seed(seed ^ 0x6A09E667F3BCC909ull);
  const MapType map = theme ? static_cast<MapType>(*theme)
                            : static_cast<MapType>(1 + static_cast<int>(seed % 3));
  std::string driveError;
  const auto drive = app::drive::DriveSession::Create(line, bot, seed ^ 0xBB67AE8584CAA73Bull, driveError);
  if (!drive) return Fail(driveError, 2);

  engine::Application application({.clock = screenshot ? engine::Clock::Simulated : engine::Clock::Real});
  const auto songInfo = BuildCatalogue(*song);
  if (!songInfo) return Fail("no song \"" + *song + "\" in the catalogue (see pulsehop songs)", 1);
  std::string error;
  auto window = app::GameWindow::Open(application, options, error);
  if (!window) return Fail(error, 1);
  drive->Attach(*window);

  // The pictures paint while the song loads.
  app::SceneArt art(window->renderer(), map);
  // The preferences singleton, as the start scene holds it: the chosen ball look and the other defaults.
  engine::SceneObject::Create("GamePref").AddComponent<Ryzo::Scripts::Manager::GamePref>();
  // The sound effects of the run (taps, landings), honouring the sound setting.
  Ryzo::Scripts::Scenes::CreateAudioManager();
  CreateProgressManagers();
  if (std::string loadError; !MakePlayable(*window, songInfo, screenshot.has_value(), loadError))
    return Fail("the song \"" + *song + "\" could not be loaded: " + loadError, 1);
  // The testing path: the arena of the song built straight away, a fresh run from time 0.
  auto& holder = engine::SceneObject::Create("Play");
  holder.SetActive(false);
  auto& script = holder.AddComponent<Ryzo::Scripts::Scenes::TestingScript>();
  script.song = songInfo;
  script.hopControllerPrefab = Ryzo::Scripts::Scenes::ArenaTemplate(map);
  holder.SetActive(true);
  for (int i = 0; i < 5 && !script.Controller(); ++i) window->StepFrame(kScreenshotStep, false);
  HopController* controller = script.Controller();
  if (!controller) return Fail("the run of \"" + *song + "\" could not be built (see the log)", 1);

  art.Dress(controller->gameObject());
  auto& watch = engine::SceneObject::Create("Run Watch", &holder.transform());
  auto& recorder = watch.AddComponent<RunRecorder>(engine::Ref<HopController>(controller));

  std::optional<double> firstFrame;
  app::RunClockWatch clockWatch;
  if (screenshot) {
    // Step without drawing up to the asked time, or to a standstill: a fall freezes the run clock.
    float last = -1;
    double still = 0;
    for (long frame = 0; frame < 60L * 60 * 30; ++frame) {
      const float now = controller->TimePlaying();
      still = (now == last && controller->CurrentGameState() != GameState::Ready) ? still + kScreenshotStep : 0;
      last = now;
      if (now + kScreenshotStep * 0.5 >= *at || still >= 0.5 || recorder.End() != RunEnd::None) break;
      window->StepFrame(kScreenshotStep, false);
    }
    window->StepFrame(kScreenshotStep, true);
    if (!window->SaveScreenshot(*screenshot)) return Fail("could not write " + *screenshot, 1);
    std::printf("%s: run time %.3f s\n", screenshot->c_str(), controller->TimePlaying());
    // A shot of a fall comes before the revive offer; let the run get there so the summary says so.
    if (still > 0)
      for (int frame = 0; frame < 60 * 5 && recorder.End() == RunEnd::None; ++frame)
        window->StepFrame(kScreenshotStep, false);
  } else {
    // The run ends with the end flight or with the fall's revive offer; the window may close sooner.
    Clock::time_point ended{};
    std::size_t frames = window->Frames().size();
    while (window->RunFrame()) {
      const bool ticked = window->Frames().size() > frames;
      frames = window->Frames().size();
      const auto* player = controller->audioPlayer.Get();
      const bool playing = player && player->AudioSource().isPlaying();
      clockWatch.OnFrame(ticked, ticked ? window->Frames().back().step : 0.0, controller->TimePlaying(), playing,
                         playing ? player->AudioSource().handedTime() : 0.0);
      if (!firstFrame) firstFrame = SecondsSince(started);
      if (!drive->AfterFrame()) break;
      // A script decides itself when the game ends.
      if (drive->IsDriving()) continue;
      if (recorder.End() != RunEnd::None && ended == Clock::time_point{}) ended = Clock::now();
      if (ended != Clock::time_point{} && SecondsSince(ended) > 1.0) break;
    }
  }

  const int status = drive->Finish();
  const auto* score = controller->ScoreController().Get();
  const char* state = recorder.End() == RunEnd::Finished ? "finished" : recorder.End() == RunEnd::Revive ? "revive" : "quit";
  std::printf("%s: %s, score %d, perfect %d, great %d, cool %d\n", song->c_str(), state, score ? score->Score() : 0,
              recorder.Perfect(), recorder.Great(), recorder.Cool());
  if (line.Has("stats")) {
    app::PrintFrameStats(window->Frames(), firstFrame);
    if (!screenshot) clockWatch.Print(engine::AudioSystem::Main()->mixer().Underruns());
  }
  return status;
}

}  // namespace

PH_COMMAND(.name = "play", .summary = "play one song in a window, started at once",
           .usage = std::string("usage: pulsehop play --song ID [--theme 1|2|3] [--autoplay | --bot perfect|sloppy|miss-at=N]\n"
                    "                     [--window WxH] [--fullscreen] [--no-vsync] [--screenshot FILE --at T] [--stats]\n"
                    "                     [--seed N] [--assets DIR] [--data-dir DIR] [--content-url URL]\n"
                    "                     [--drive SCRIPT|-] [--trace FILE] [--safe-area L,T,R,B] [--audio-offset MS]\n\n"
                    "Opens the window and starts a run of the song: drag left and right to land on the tiles.\n"
                    "F11 switches fullscreen, Escape quits. A summary line (score, judgements) is printed at\n"
                    "the end. --screenshot renders the frame at run time T (seconds) to a PNG and exits; it\n"
                    "also works without a display (SDL_VIDEODRIVER=offscreen). --stats prints frame-time\n"
                    "percentiles and draw calls per frame, how far each frame's step of the run clock strays\n"
                    "from the frame's real time while the music plays, and every focus pause; --no-vsync\n"
                    "leaves the display's rate out of them (the loop still paces itself to 60 frames a second).\n\n"
                    "Any song of the catalogue plays: built in, on the device, or downloaded first from\n"
                    "--content-url (default http://127.0.0.1:8737/, where pulsehop serve listens), with a\n"
                    "progress line. Progress (best scores, coins, achievements) is kept in the data folder:\n"
                    "--data-dir DIR, else $XDG_DATA_HOME/pulsehop (~/.local/share/pulsehop). --assets DIR\n"
                    "lays a folder over the shipped data: its files win, the rest comes from the shipped ones.\n"
                    "--bot puts the autoplay bot on every run the game starts. --audio-offset MS (-300 to 300)\n"
                    "sets how late the player hears the music, as the settings screen does, and keeps it.\n\n") +
                    app::drive::DriveSession::kHelp,
           .run = RunPlay);
