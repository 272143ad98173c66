#pragma once
// ScriptDriver: plays a drive script against the running game, one step after another, after each frame
// of the window's loop. Input steps push SDL events that the next frame takes in (a tap is down in one
// frame and up in the next); at most one input step acts per frame, so two taps are never merged. A timed
// tap waits, between frames if need be, for its exact moment, so the press carries that moment. Waits
// and timeouts count game time (DriveTrace::Now). A step that fails writes one line to stderr and a
// drive.fail event, and the game is to end with kFailureStatus. A script that ends without `quit`
// leaves the game to the player.
#include <cstddef>
#include <optional>
#include <string>

#include "app/drive/DriveScript.h"
#include "app/drive/WindowInput.h"

namespace app {
class GameWindow;
}

namespace app::drive {

class DriveTrace;

class ScriptDriver {
 public:
  static constexpr int kFailureStatus = 3;

  // The window and the trace outlive the driver.
  ScriptDriver(GameWindow& window, DriveScript script, DriveTrace& trace);

  // Runs what is due after a frame. False once a step failed: the game ends now.
  bool AfterFrame();
  // The game closed: a step still to run fails.
  void GameEnded();
  bool Failed() const { return _failed; }

 private:
  enum class Progress { Running, Done, DoneWithInput, Failed };
  Progress Run(DriveStep& step);
  Progress Until(const DriveStep& step);
  // A timed tap's press: held back until its moment, which may fall between two frames.
  Progress TimedPress(const DriveStep& step);
  Progress Drag(const DriveStep& step);
  Progress Press(const DriveStep& step);
  Progress Shot(const DriveStep& step);
  Progress Dump(const DriveStep& step);
  Progress Expect(const DriveStep& step);
  Progress Fail(const DriveStep& step, const std::string& why);
  double Elapsed() const;

  GameWindow& _window;
  DriveScript _script;
  DriveTrace& _trace;
  WindowInput _input;
  std::size_t _current = 0;
  int _phase = 0;           // how far the current step got
  double _stepStart = -1;   // game time the current step began
  glm::vec2 _point{0.0f};   // where the current tap or press lands
  std::size_t _cursor = 0;  // first trace event that no `until` has matched yet
  std::optional<double> _matchedAt;  // the moment of the event the last `until` matched
  double _lastFrameEnd = -1;         // real-clock seconds of the last AfterFrame
  double _frameSeconds = 0;          // real time between the last two frames
  bool _failed = false;
};

}  // namespace app::drive
