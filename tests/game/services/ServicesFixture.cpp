/*
 * Builds and drives a headless game for the service tests. The constructor points storage at a
 * fresh folder, opens the preferences and creates an application whose listeners write the
 * services' notices into the trace; Start then puts the services on top. Time moves only when a
 * helper steps frames, so waits are simulated and repeatable. Relaunch swaps the application but
 * keeps the folder, which is how tests check what survives a restart.
 */
#include "ServicesFixture.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "services/ServiceNotices.h"

namespace servicestest {
namespace {

// Owns the trace listeners: they are skipped once the test's application is gone.
class TraceOwner : public engine::Component {};

}  // namespace

ServicesTest::ServicesTest() {
  engine::Paths::SetPersistentDataPath(folder.Path());
  engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
  engine::Screen::SetSize(1080, 1920);
  NewApplication();
}

// Torn down in reverse: the services go before the application they run in, and the store closes
// last.
ServicesTest::~ServicesTest() {
  _services.reset();
  app.reset();
  engine::PlayerPrefs::CloseShared();
}

// The notices are reached through free functions, not through the application, so each new
// application needs a new owner and its own listeners.
void ServicesTest::NewApplication() {
  _services.reset();
  app.reset();
  app.emplace();
  engine::SceneObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  auto& owner = engine::SceneObject::Create("Trace").AddComponent<TraceOwner>();
  AdRequested().AddListener(owner,
                            [this](std::string_view format) { trace.push_back("ad.request " + std::string(format)); });
  AdShown().AddListener(owner, [this](std::string_view format) { trace.push_back("ad.show " + std::string(format)); });
  AdResult().AddListener(owner, [this](std::string_view format, bool completed) {
    trace.push_back("ad.result " + std::string(format) + (completed ? " 1" : " 0"));
  });
  AnalyticsLogged().AddListener(owner,
                                [this](std::string_view name) { trace.push_back("analytics " + std::string(name)); });
  ConsentFinished().AddListener(owner,
                                [this](std::string_view status) { trace.push_back("consent " + std::string(status)); });
}

ServicesObject& ServicesTest::Start(const StandInScenario& scenario, bool consentGiven) {
  // False leaves the store untouched rather than clearing it, so an answer from an earlier start
  // still counts.
  if (consentGiven) engine::PlayerPrefs::Shared().SetInt(StandInConsent::kAnswerKey, 1);
  _services.emplace(CreateServices(scenario));
  return *_services;
}

ServicesObject& ServicesTest::Start(const std::string& scenarioJson, bool consentGiven) {
  const ScenarioLoad load = ParseScenario(scenarioJson);
  // A bad scenario is reported but does not stop the test, which goes on with the default one.
  EXPECT_TRUE(load.scenario) << load.error;
  return Start(load.scenario.value_or(StandInScenario{}), consentGiven);
}

void ServicesTest::Frames(int count) {
  for (int i = 0; i < count; ++i) app->Step(kFrame);
}

// The added half rounds to the nearest frame: 0.5 s is 30 frames, even if the division lands just
// below 30.
void ServicesTest::Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

void ServicesTest::TapButton(engine::SceneObject& tree, const std::string& name) {
  for (engine::Button* button : tree.GetComponentsInChildren<engine::Button>()) {
    if (button->gameObject().name() != name) continue;
    TapAt(static_cast<engine::RectTransform&>(button->transform()).WorldRect().center());
    return;
  }
  ADD_FAILURE() << "no active button " << name;
}

// Down and up fall in separate frames so that each is seen by a step; a tap therefore moves time
// on by two frames.
void ServicesTest::TapAt(glm::vec2 pixels) {
  engine::Input::state().FingerDown(0, pixels);
  Frames(1);
  engine::Input::state().FingerUp(0, pixels);
  Frames(1);
}

// The captured log is not cleared here; tests that relaunch and then check messages clear it
// themselves.
void ServicesTest::Relaunch() {
  engine::PlayerPrefs::CloseShared();
  engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
  trace.clear();
  NewApplication();
}

// Matches a whole message, not part of one.
bool ServicesTest::HasLog(const std::string& text) const {
  const auto texts = log.Texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace servicestest
