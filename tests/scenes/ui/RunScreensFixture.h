#pragma once
// The run's screens as the menu builds them (the run's screen, revive, end, rating, pause, settings and
// the loading screen) over a plain bottom screen, on a headless game with the stand-in services and a
// catalogue of two songs. A test writes the run's record and opens a screen as the run would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/TestFolder.h"
#include "manager/PlayingStatus.h"
#include "services/ServicesTemplate.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/UIEndgame.h"
#include "ui/endgame/UIGameplay.h"
#include "ui/endgame/UIPause.h"
#include "ui/endgame/UIRevive.h"
#include "ui/rate/UIRate.h"
#include "toolkit/ui/VelTemplateUI.h"

namespace runscreenstest {

// Stands for the home screen: the bottom of the stack.
class BottomScreen final : public Vel_Package::VelTemplateUI {};

// Lines starting with prefix.
inline int Count(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<int>(
      std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(prefix); }));
}

class RunScreensTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  static constexpr const char* kSong = "Happy Song - Ann Artist";
  static constexpr const char* kOther = "Other Song - Bo Band";

  // scenario: the stand-in services' script (fills and watches by default).
  explicit RunScreensTest(const std::string& scenario = "{}");
  ~RunScreensTest() override;

  // The record the run controller leaves when it stops.
  void StopRun(int score, float rank, float currentTime = 12.0f);
  // The run's screen on top, as the loading screen leaves it, then the run's stop event.
  void OpenRunScreen();
  // Opens the end card over the run's screen after a run that stopped with this record.
  Ryzo::Scripts::UI::Endgame::UIEndgame& ShowEnd(int score, float rank);
  // The names of the screens on the stack, bottom first.
  std::vector<std::string> Stack() const;
  template <class T>
  bool OnTop() const {
    return Vel_Package::VelBaseUIController::IsScreenInTopStack<T>();
  }
  // A finger down and up on the middle of the named button of the screen's tree.
  void Tap(engine::SceneObject& screen, const std::string& button);
  void Frames(int count);
  void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  template <class Predicate>
  bool RunUntil(Predicate predicate, double maxSeconds = 10.0) {
    for (double t = 0; t < maxSeconds && !predicate(); t += kFrame) Frames(1);
    return predicate();
  }
  Ryzo::Scripts::Services::ServicesObject& services() { return *_services; }
  // Lets CanClick's gap after a show or an accepted tap pass.
  void Wait() { Run(0.6); }

  engine::SceneObject* menu = nullptr;
  Vel_Package::VelBaseUIController* controller = nullptr;
  Ryzo::Scripts::UI::Endgame::UIGameplay* gameplay = nullptr;
  Ryzo::Scripts::UI::Endgame::UIRevive* revive = nullptr;
  Ryzo::Scripts::UI::Endgame::UIEndgame* endgame = nullptr;
  Ryzo::Scripts::UI::Endgame::UIPause* pause = nullptr;
  Ryzo::Scripts::UI::Rate::UIRate* rate = nullptr;
  std::vector<std::string> events;  // the screens' notices: "endgame 120 150 1 1120", "bonus 240", ...
  std::vector<std::string> trace;   // analytics events sent: "analytics Song_..."
  testing_storage::TestFolder folder;
  std::optional<engine::Application> app;

 private:
  std::optional<Ryzo::Scripts::Services::ServicesObject> _services;
};

}  // namespace runscreenstest
