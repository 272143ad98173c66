/*
 * Plays a script into the window, one step at a time, from a call after each frame. AfterFrame
 * runs the current step through Run: a step still running is called again next frame with its
 * _phase and start time kept, a finished one hands over to the next at once, and one that sent
 * input ends the frame's work. Until and Expect judge the game by the trace, Press and Dump by
 * ElementFinder. The first failure goes through Fail, which stops the script for good.
 */
#include "app/drive/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameWindow.h"
#include "app/drive/DriveTrace.h"
#include "app/drive/ElementFinder.h"
#include "engine/render/Screenshot.h"

namespace app::drive {
namespace {

std::string Seconds(double seconds) {
  std::ostringstream text;
  // Stream formatting drops trailing zeros, so 30 prints as "30" and 2.5 as "2.5".
  text << seconds;
  return text.str();
}

}  // namespace

ScriptDriver::ScriptDriver(GameWindow& window, DriveScript script, DriveTrace& trace)
    : _window(window), _script(std::move(script)), _trace(trace), _input(window) {}

double ScriptDriver::Elapsed() const { return DriveTrace::Now() - _stepStart; }

bool ScriptDriver::AfterFrame() {
  const double now = DriveTrace::RealNow();
  // The length of the last frame, which TimedPress uses to judge whether another frame fits; the
  // first call has no earlier frame to measure from.
  if (_lastFrameEnd >= 0) _frameSeconds = now - _lastFrameEnd;
  _lastFrameEnd = now;
  while (!_failed && _current < _script.steps.size()) {
    DriveStep& step = _script.steps[_current];
    // A negative start means the step has not begun; Elapsed is meaningful only after this line.
    if (_stepStart < 0) _stepStart = DriveTrace::Now();
    const Progress progress = Run(step);
    if (progress == Progress::Running || progress == Progress::Failed) break;
    ++_current;
    _phase = 0;
    _stepStart = -1;
    // The next input waits for a frame of its own.
    if (progress == Progress::DoneWithInput) break;
  }
  return !_failed;
}

void ScriptDriver::GameEnded() {
  // After a script that ran to its end _current is past the last step, so nothing fails; a quit as
  // the last step has already been counted as done.
  if (!_failed && _current < _script.steps.size())
    Fail(_script.steps[_current], "the game ended before this step finished");
}

ScriptDriver::Progress ScriptDriver::Run(DriveStep& step) {
  switch (step.kind) {
    case StepKind::Wait:
      return Elapsed() >= step.seconds ? Progress::Done : Progress::Running;
    case StepKind::Until:
      return Until(step);
    case StepKind::Tap:
      // Tap takes its point from the script, Press from the element it finds; from there both
      // share the same press and lift.
      _point = step.from;
      [[fallthrough]];
    case StepKind::Press:
      if (_phase == 0) {
        // Press reports Running when it has found its element and set _point, so only Failed ends
        // the step here.
        if (step.kind == StepKind::Press && Press(step) == Progress::Failed) return Progress::Failed;
        // While the moment is still far off _phase stays 0, and the next frame comes back to this
        // check.
        if (step.timed && TimedPress(step) == Progress::Running) return Progress::Running;
        _input.PointerDown(_point);
        // The lift waits for the next call, so the game runs a frame with the pointer down.
        _phase = 1;
        return Progress::Running;
      }
      _input.PointerUp(_point);
      return Progress::DoneWithInput;
    case StepKind::Drag:
      return Drag(step);
    case StepKind::Key:
      if (!_input.Key(step.name)) return Fail(step, "\"" + step.name + "\" is not a key name");
      return Progress::DoneWithInput;
    case StepKind::Drop:
      _input.Drop(step.name);
      return Progress::DoneWithInput;
    case StepKind::Shot:
      return Shot(step);
    case StepKind::Dump:
      return Dump(step);
    case StepKind::Expect:
      return Expect(step);
    case StepKind::Quit:
      _input.Close();
      return Progress::DoneWithInput;
  }
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::Until(const DriveStep& step) {
  // Events count from just after the last one an `until` matched, so one that came while an earlier
  // step ran is not missed, and none is matched twice.
  const auto& events = _trace.Events();
  for (std::size_t i = _cursor; i < events.size(); ++i) {
    if (events[i].event != step.event || (!step.name.empty() && events[i].name != step.name)) continue;
    _cursor = i + 1;
    _matchedAt = events[i].at;
    return Progress::Done;
  }
  // The timeout is looked at after the events, so one that arrived in the very last frame still
  // matches.
  if (Elapsed() < step.seconds) return Progress::Running;
  std::string why =
      "no " + step.event + (step.name.empty() ? "" : " " + step.name) + " within " + Seconds(step.seconds) + " s";
  // What did come under that event says whether the name or the wait was wrong.
  std::string others;
  for (std::size_t i = _cursor; i < events.size(); ++i)
    if (events[i].event == step.event && !events[i].name.empty())
      others += (others.empty() ? "" : ", ") + events[i].name;
  if (!others.empty()) why += "; " + step.event + " came for " + others;
  return Fail(step, why);
}

ScriptDriver::Progress ScriptDriver::TimedPress(const DriveStep& step) {
  // The script is refused when no until comes before a timed tap.
  const double moment = _matchedAt.value_or(0) + step.seconds;
  // Close to it, wait here rather than for the next frame: that comes about a frame's time on, later
  // than that on a busy machine.
  const double ahead = moment - DriveTrace::RealNow();
  // The limit is three frames but at least 50 ms: at 0.033 s a frame it is about 0.1 s, at 0.01 s
  // a frame it stays 0.05 s. Below it this call blocks until the moment comes.
  if (ahead > std::max(0.05, 3 * _frameSeconds)) return Progress::Running;
  // A sleep may overrun by several milliseconds on a busy machine: the last stretch spins.
  constexpr double kSpinSeconds = 0.02;
  // With 0.05 s to go this sleeps 0.03 s and leaves 0.02 s to the loop below; a moment already
  // past skips both.
  if (ahead > kSpinSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(ahead - kSpinSeconds));
  while (DriveTrace::RealNow() < moment) std::this_thread::yield();
  // The moment it really went, which a busy machine may have made late.
  const double pressed = DriveTrace::RealNow();
  // Lateness is kept in tenths of a millisecond: 0.00234 s late gives 23 / 10 = 2.3.
  _trace.Record("tap", {{"at", pressed}, {"late_ms", std::round((pressed - moment) * 1e4) / 10}});
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::Drag(const DriveStep& step) {
  if (_phase == 0) {
    _input.PointerDown(step.from);
    _phase = 1;
    return Progress::Running;
  }
  if (_phase == 1) {
    // The finger's position follows game time since the step began. From 100,800 to 100,400 over 2
    // s, it is at 100,700 after 0.5 s. A duration of 0 goes straight to the end without dividing
    // by it.
    const float done = step.seconds > 0 ? static_cast<float>(std::min(1.0, Elapsed() / step.seconds)) : 1.0f;
    _input.PointerDrag(step.from + (step.to - step.from) * done);
    // The lift comes a frame after the last move, so the game sees the pointer at the end point
    // while still held.
    if (done >= 1) _phase = 2;
    return Progress::Running;
  }
  _input.PointerUp(step.to);
  return Progress::DoneWithInput;
}

ScriptDriver::Progress ScriptDriver::Press(const DriveStep& step) {
  const std::vector<DriveElement> found = ElementFinder::Find(step.name);
  // Exactly one match is required: none lists what is visible, several lists the candidates, so
  // the failure line shows how to correct the name.
  if (found.size() != 1) {
    const std::string visible = ElementFinder::Describe(ElementFinder::VisibleElements());
    if (found.empty())
      return Fail(step,
                  "no visible, interactable element is named or labelled \"" + step.name + "\"; visible: " + visible);
    return Fail(step, std::to_string(found.size()) + " elements match \"" + step.name + "\" (" +
                          ElementFinder::Describe(found) + "); name one as A/" + step.name);
  }
  const engine::Rect& rect = found.front().rect;
  _point = rect.center();
  _trace.Record("press", {{"name", found.front().name}, {"x", _point.x}, {"y", _point.y}});
  return Progress::Running;
}

ScriptDriver::Progress ScriptDriver::Shot(const DriveStep& step) {
  // Asking and collecting are separate calls because the capture is of a frame yet to be drawn.
  if (_phase == 0) {
    _window.CaptureNextFrame();
    _phase = 1;
    return Progress::Running;
  }
  const auto picture = _window.TakeCapture();
  if (!picture) return Progress::Running;  // no frame drawn yet (the window is in the background)
  if (!engine::Screenshot::WritePng(*picture, step.name)) return Fail(step, "cannot write " + step.name);
  return Progress::Done;
}

ScriptDriver::Progress ScriptDriver::Dump(const DriveStep& step) {
  const std::string text = ElementFinder::ToJson(ElementFinder::VisibleElements()).dump(2);
  if (step.name.empty()) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    return Progress::Done;
  }
  std::ofstream file(step.name, std::ios::binary | std::ios::trunc);
  file << text << '\n';
  // Flushing before the test brings out errors of the buffered write, and also fails for a file
  // that never opened.
  return file.flush() ? Progress::Done : Fail(step, "cannot write " + step.name);
}

ScriptDriver::Progress ScriptDriver::Expect(const DriveStep& step) {
  // Checked once, without waiting; a screen that is still to come needs an until before it.
  const std::string top = _trace.TopScreen();
  if (top == step.name) return Progress::Done;
  return Fail(step, top.empty() ? "no screen is shown, not " + step.name
                                : "the screen on top is " + top + ", not " + step.name);
}

// Reports to standard error and the trace, and returns Failed so that a step can return the call
// directly. Once _failed is set, AfterFrame runs no further step and returns false.
ScriptDriver::Progress ScriptDriver::Fail(const DriveStep& step, const std::string& why) {
  std::fprintf(stderr, "pulsehop: drive script line %d (%s): %s\n", step.line, step.text.c_str(), why.c_str());
  _trace.Record("drive.fail", {{"line", step.line}, {"why", why}});
  _failed = true;
  return Progress::Failed;
}

}  // namespace app::drive
