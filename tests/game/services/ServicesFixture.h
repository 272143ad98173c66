#pragma once
// A headless game with the services object over the stand-ins: a fresh data folder and preferences file,
// a 1080 x 1920 screen with an event system, the log captured, and a trace of the services' notices.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/TestFolder.h"
#include "services/ServicesTemplate.h"
#include "toolkit/LogCapture.h"

namespace servicestest {

using namespace Ryzo::Scripts::Services;

constexpr double kFrame = 1.0 / 60;

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest();
  ~ServicesTest() override;

  // Starts the services; with consentGiven the player answered the form on an earlier start.
  ServicesObject& Start(const StandInScenario& scenario = {}, bool consentGiven = true);
  ServicesObject& Start(const std::string& scenarioJson, bool consentGiven = true);
  ServicesObject& services() { return *_services; }

  void Frames(int count);
  // Steps frames for seconds of simulated time.
  void Run(double seconds);
  // Steps until the predicate holds; false after maxSeconds.
  template <class Predicate>
  bool RunUntil(Predicate predicate, double maxSeconds = 10.0) {
    for (double t = 0; t < maxSeconds; t += kFrame) {
      if (predicate()) return true;
      app->Step(kFrame);
    }
    return predicate();
  }
  // A finger down and up on the middle of the named button of the object's tree.
  void TapButton(engine::SceneObject& tree, const std::string& name);
  void TapAt(glm::vec2 pixels);

  // The store closed and opened again from its file, in a fresh application: a second start.
  void Relaunch();
  bool HasLog(const std::string& text) const;
  // The notices heard so far: "ad.request rewarded", "ad.show app_open", "ad.result rewarded 1",
  // "analytics ad_impression", "consent accepted".
  std::vector<std::string> trace;

  testing_storage::TestFolder folder;
  std::optional<engine::Application> app;
  toolkit_test::LogCapture log;

 private:
  void NewApplication();
  std::optional<ServicesObject> _services;
};

}  // namespace servicestest
