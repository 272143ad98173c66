// The trace in-process: what each source of the game turns into, the lines of the file, the top screen
// the driver's `expect` reads, and a trace that is gone hearing nothing more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "app/drive/DriveTrace.h"
#include "audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/ui/VelScreenEvents.h"

namespace {

namespace fs = std::filesystem;
using app::drive::DriveTrace;
using nlohmann::json;
using Vel_Package::EventID;
using Vel_Package::VelEventManager;

// Each test opens a real trace beside an engine application in the same process, fires the game's
// event sources by hand and compares what the trace wrote or remembers. Scene changes need
// app.Step to take effect and also move the clock that stamps the lines, while the other sources
// are heard as soon as they are emitted. The sources are reached through static calls rather than
// through the fixture, so a test has to put back the state it changes there, such as the score.
class DriveTraceTest : public ::testing::Test {
 protected:
  DriveTraceTest() {
    std::string error;
    trace = DriveTrace::Open(file.string(), error);
    EXPECT_TRUE(trace) << error;
  }
  // This body runs before the members are destroyed, so the file may still be open in the trace.
  // POSIX allows removing an open file.
  ~DriveTraceTest() override { fs::remove(file); }

  // The first test calls this while the trace is still open, so the lines have to reach the file
  // as the events happen and not only on closing.
  std::vector<json> Lines() const {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  // Members are destroyed in reverse order, so the trace goes before the application it was opened
  // beside.
  engine::Application app;
  fs::path file = fs::temp_directory_path() / ("drive-trace-" + std::to_string(::getpid()) + ".jsonl");
  std::unique_ptr<DriveTrace> trace;
};

TEST_F(DriveTraceTest, TurnsEachSourceIntoItsEvent) {
  engine::SceneManager::RegisterScene("Trace Menu", [](engine::Scene&) {});
  engine::SceneManager::RegisterScene("Trace Run", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Trace Menu");
  app.Step(0.5);
  // Additive keeps "Trace Menu" loaded, so this load adds no scene.unload line, unlike the plain
  // load above.
  engine::SceneManager::LoadScene("Trace Run", engine::LoadSceneMode::Additive);
  app.Step(0.25);
  engine::SceneManager::UnloadSceneAsync("Trace Run");
  app.Step(0.25);
  app.Step(0.25);

  // No Step runs from here on, so the lines below all carry the same time: 0.5 + 3 × 0.25 = 1.25.
  VelEventManager::EmitEvent(EventID::Gameplay_OnInitializedGameplay);
  VelEventManager::EmitEvent(EventID::Gameplay_OnStartGameplay);
  // Set before the revive and left alone until the end, so both run.end lines must show 1234.
  Ryzo::Scripts::Manager::GamePref::PlayingStatus().Score = 1234;
  // This one event gives two lines: a run.end with the result "revive", then run.revive.
  VelEventManager::EmitEvent(EventID::Gameplay_OnReviveGameplay);
  VelEventManager::EmitEvent(EventID::Gameplay_OnEndGameplay);
  VelEventManager::EmitEvent(EventID::GamePref_OnCoinPlayerChange, std::any(250));
  Vel_Package::ScreenShown().Invoke("UIHome");
  Vel_Package::ScreenHidden().Invoke("UIHome");
  Ryzo::Scripts::Audio::AudioManager::SoundPlayed().Invoke("land");
  // The playing status is shared within the process, so the score must not reach later tests.
  Ryzo::Scripts::Manager::GamePref::PlayingStatus().Reset();

  const json expected[] = {
      {{"event", "scene.unload"}, {"name", "Default Scene"}},  // a scene loaded alone replaces the others
      {{"event", "scene.load"}, {"name", "Trace Menu"}},
      {{"event", "scene.load"}, {"name", "Trace Run"}},
      {{"event", "scene.unload"}, {"name", "Trace Run"}},
      {{"event", "run.init"}},
      {{"event", "run.start"}},
      {{"event", "run.end"}, {"result", "revive"}, {"score", 1234}},
      {{"event", "run.revive"}},
      {{"event", "run.end"}, {"result", "finished"}, {"score", 1234}},
      {{"event", "coins"}, {"value", 250}},
      {{"event", "screen.show"}, {"name", "UIHome"}},
      {{"event", "screen.hide"}, {"name", "UIHome"}},
      {{"event", "sound"}, {"name", "land"}},
  };
  const auto lines = Lines();
  // Fatal on purpose, because the loop uses the index of a line to read expected.
  ASSERT_EQ(lines.size(), std::size(expected)) << json(lines).dump();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    json fields = lines[i];
    ASSERT_TRUE(fields.contains("t")) << fields;
    // The time is dropped so that the rest can be compared as a whole object, which also catches
    // an unexpected extra field.
    fields.erase("t");
    EXPECT_EQ(fields, expected[i]) << "line " << i + 1;
  }
  // t is game time: the first load lands at the end of the first frame, the rest after 1.25 s.
  EXPECT_DOUBLE_EQ(lines.front()["t"], 0.5);
  EXPECT_DOUBLE_EQ(lines.back()["t"], 1.25);
  EXPECT_EQ(trace->Events().size(), lines.size());
  // Index 2 follows the unload of the default scene and the load of "Trace Menu".
  EXPECT_EQ(trace->Events()[2].name, "Trace Run");
}

TEST_F(DriveTraceTest, TopScreenIsTheLastShownThatIsStillShown) {
  struct Step {
    const char* name;
    bool shown;
    const char* top;
  };
  // The steps run on one trace, so each expected top depends on the steps before it. After
  // UISetting hides, UIHome is on top again without being shown anew, and with nothing shown the
  // name is empty. In the last step UILoading has not been hidden, yet the later UIHome wins.
  const Step steps[] = {
      {"UIHome", true, "UIHome"},       {"UISetting", true, "UISetting"},  // an overlay over it
      {"UISetting", false, "UIHome"},   {"UIHome", false, ""},             // a full screen hides home first
      {"UILoading", true, "UILoading"}, {"UIHome", true, "UIHome"},
  };
  for (const Step& step : steps) {
    (step.shown ? Vel_Package::ScreenShown() : Vel_Package::ScreenHidden()).Invoke(step.name);
    EXPECT_EQ(trace->TopScreen(), step.top) << (step.shown ? "show " : "hide ") << step.name;
  }
}

TEST_F(DriveTraceTest, AClosedTraceHearsNothingMore) {
  trace.reset();
  VelEventManager::EmitEvent(EventID::Gameplay_OnStartGameplay);
  Vel_Package::ScreenShown().Invoke("UIHome");
  engine::SceneManager::RegisterScene("Trace Late", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Trace Late");
  // A requested load happens only in a step. Without this one the scene source would never fire
  // and the check would prove nothing about it.
  app.Step(0.1);
  EXPECT_TRUE(Lines().empty());
}

// Open does not create missing folders: it returns an empty pointer and puts the reason in error.
TEST(DriveTraceOpenTest, SaysWhyATraceFileCannotBeOpened) {
  std::string error;
  EXPECT_FALSE(DriveTrace::Open("/no/such/folder/trace.jsonl", error));
  EXPECT_EQ(error, "cannot write the trace /no/such/folder/trace.jsonl");
}

}  // namespace
