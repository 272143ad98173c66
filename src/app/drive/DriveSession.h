#pragma once
// DriveSession: what --drive SCRIPT, --trace FILE and --bot MODE add to a command that plays in a
// window: the trace of the whole game, the bot on every run, and the script fed in after each frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/drive/BotPilot.h"
#include "app/drive/DriveTrace.h"
#include "app/drive/ScriptDriver.h"
#include "gameplay/bot/AutoplayBot.h"

namespace app {
class CommandLine;
class GameWindow;
}  // namespace app

namespace app::drive {

class DriveSession {
 public:
  // The --help text of the options, for every command that takes them.
  static constexpr const char* kHelp =
      "--drive SCRIPT feeds the game a script (a file, or - for standard input, read to its end before\n"
      "the game starts), one command a line, # starts a comment. Points are in the 540x960 picture, from\n"
      "its top left; input goes through the window as a mouse and keyboard would:\n"
      "  wait S                  let S seconds of game time pass\n"
      "  until EVENT [NAME] [S]  wait for a trace event (with that name), at most S seconds (30)\n"
      "  tap X Y [S]             a tap; with S, pressed S seconds after the moment of the event the\n"
      "                          last until matched (a beat's click, to tap in time with it)\n"
      "  drag X1 Y1 X2 Y2 S      press at the first point, move to the second over S seconds, lift\n"
      "  press NAME              tap the one visible, interactable element named or labelled NAME;\n"
      "                          A/B is the element B inside the nearest ancestor that holds A\n"
      "  key NAME                a key press (SDL names: Escape, F11, Space)\n"
      "  drop PATH               a file or folder dropped onto the window (it is imported)\n"
      "  shot FILE               the next frame as a PNG\n"
      "  dump [FILE]             the visible elements as JSON\n"
      "  expect NAME             the screen on top is NAME (\"UIHome\")\n"
      "  quit                    close the window\n"
      "A failing step ends the game with exit status 3 and a line naming it; a script that ends without\n"
      "quit leaves the game to the player. An until counts events from just after the one the last\n"
      "until matched. --trace FILE appends what happens, one JSON object a line: t (game seconds) and\n"
      "event (screen.show and screen.hide with the screen's class, scene.load, run.start, run.end with\n"
      "result and score, coins, press, drive.fail, ...). --safe-area L,T,R,B insets the safe area by\n"
      "that many pixels from the left, top, right and bottom edges, as a notched phone would.";

  // Reads the script and opens the trace before anything runs, so the trace sees the game from its
  // first frame. Null with a reason for an unreadable or faulty script or an unwritable trace file.
  static std::unique_ptr<DriveSession> Create(const CommandLine& line,
                                              std::optional<Ryzo::Scripts::Gameplay::Bot::BotMode> bot,
                                              std::uint64_t botSeed, std::string& error);

  // Starts the script (if any) on the open window.
  void Attach(GameWindow& window);
  bool IsDriving() const { return _script.has_value() || _driver != nullptr; }
  // After each frame of the window's loop; false when the game must end now (a step failed).
  bool AfterFrame() { return !_driver || _driver->AfterFrame(); }
  // The loop has ended: the exit status the script leaves (0, or ScriptDriver::kFailureStatus).
  int Finish();

 private:
  DriveSession() = default;

  std::unique_ptr<DriveTrace> _trace;
  std::unique_ptr<BotPilot> _pilot;
  std::optional<DriveScript> _script;  // until attached
  std::unique_ptr<ScriptDriver> _driver;
};

}  // namespace app::drive
