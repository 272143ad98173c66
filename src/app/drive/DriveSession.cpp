/*
 * Builds the trace, bot and script that a command's options ask for: Create loads them or gives a
 * reason, Attach hands the script to a driver once there is a window, and Finish turns the outcome
 * into an exit status.
 */
#include "app/drive/DriveSession.h"

#include "app/CommandLine.h"

namespace app::drive {

std::unique_ptr<DriveSession> DriveSession::Create(const CommandLine& line,
                                                   std::optional<Ryzo::Scripts::Gameplay::Bot::BotMode> bot,
                                                   std::uint64_t botSeed, std::string& error) {
  std::unique_ptr<DriveSession> session(new DriveSession());
  if (const auto source = line.Value("drive")) {
    session->_script = DriveScript::Load(*source, error);
    // A faulty script returns here, before the trace file is opened.
    if (!session->_script) return nullptr;
  }
  session->_trace = DriveTrace::Open(line.Value("trace"), error);
  if (!session->_trace) return nullptr;
  if (bot) session->_pilot = std::make_unique<BotPilot>(*bot, botSeed);
  return session;
}

void DriveSession::Attach(GameWindow& window) {
  if (!_script) return;
  _driver = std::make_unique<ScriptDriver>(window, std::move(*_script), *_trace);
  _script.reset();
}

int DriveSession::Finish() {
  if (!_driver) return 0;
  // Must precede Failed(): it turns a step still unfinished into a failure.
  _driver->GameEnded();
  return _driver->Failed() ? ScriptDriver::kFailureStatus : 0;
}

}  // namespace app::drive
