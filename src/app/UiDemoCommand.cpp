// `pulsehop ui-demo`: the screens sampler in a window, to check the screen toolkit by eye or by script.
#include <cstdio>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "app/GameWindow.h"
#include "app/WindowOptions.h"
#include "app/drive/DriveSession.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "scenes/UiDemoScene.h"

namespace {

// Opens a window on the sampler scene and runs it frame by frame until the window reports its end,
// the drive session stops it or Escape is pressed. Options and the drive session are dealt with
// before the window opens, so a mistake there returns 2 with no window shown; a window that fails
// to open returns 1. The scene is registered before it is loaded, and the session is attached
// before the first frame.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "pulsehop ui-demo: %s\n", message.c_str());
  return status;
}

int RunUiDemo(std::span<const std::string> args) {
  app::CommandLine line(args, {"window", "drive", "trace", "safe-area"});
  if (!line.Ok()) return Fail(line.Error() + " (see pulsehop ui-demo --help)", 2);
  if (!line.Positionals().empty()) return Fail("takes no positional arguments", 2);
  app::GameWindowOptions options;
  if (std::string error; !app::ReadWindowOptions(line, options, error)) return Fail(error, 2);
  std::string error;
  const auto drive = app::drive::DriveSession::Create(line, std::nullopt, 0, error);
  if (!drive) return Fail(error, 2);

  // The window is declared after the application it is opened on, so it is destroyed first when
  // the function returns.
  engine::Application application({.clock = engine::Clock::Real});
  auto window = app::GameWindow::Open(application, options, error);
  if (!window) return Fail(error, 1);
  drive->Attach(*window);
  Ryzo::Scripts::Scenes::RegisterUiDemoScene();
  engine::SceneManager::LoadScene(Ryzo::Scripts::Scenes::kUiDemoScene);
  while (window->RunFrame()) {
    if (!drive->AfterFrame()) break;
    // The sampler has nothing to ask before it ends.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) break;
  }
  // All three ways out of the loop end here, so the exit status is the session's, even after
  // Escape.
  return drive->Finish();
}

}  // namespace

PH_COMMAND(.name = "ui-demo", .summary = "a sampler of the screen toolkit: three screens on a stack",
           .usage = std::string(
                        "usage: pulsehop ui-demo [--window WxH] [--fullscreen] [--no-vsync] [--safe-area L,T,R,B]\n"
                        "                        [--drive SCRIPT|-] [--trace FILE]\n\n"
                        "A bottom screen (UIDemoHome: pageButton, overlayButton, soundToggle) under a\n"
                        "full screen it pushes (UIDemoPage: backButton) and an overlay pushed without\n"
                        "hiding it (UIDemoOverlay: closeButton). Escape quits.\n\n") +
                    app::drive::DriveSession::kHelp,
           .run = RunUiDemo);
