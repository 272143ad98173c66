// A drive script walks the screens sampler (`pulsehop ui-demo`) offscreen through real mouse events:
// push a full screen and an overlay, pop them, the trace of shows and hides, the dump of what is
// visible, the safe area, and a press on a button the overlay covers. The shots are kept in
// $PH_DRIVE_SHOTS when it is set, for looking at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_process::Outcome;

// Each test hands Demo a script. Demo writes it into a temporary folder, runs the program on it
// and returns the exit status and error text, while the trace and the element dumps stay in that
// folder for Trace and Element to read. A machine without a window is noticed in Demo but acted on
// in the test body, so a test looks at skipped after its first run and before it judges the
// result. The script and trace paths are the same for each run of a test, so whatever must outlive
// a second run needs a file name of its own.
class DriveTest : public ::testing::Test {
 protected:
  DriveTest() {
    // The member initializers have already run here, so shots is dir / "shots" unless the variable
    // replaces it. A folder given that way outside dir survives the destructor's remove_all.
    if (const char* keep = std::getenv("PH_DRIVE_SHOTS")) shots = keep;
    fs::create_directories(dir);
    fs::create_directories(shots);
    // The last argument overwrites a driver already set in the environment, so a run on a desktop
    // stays offscreen too.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~DriveTest() override { fs::remove_all(dir); }

  Outcome Demo(const std::string& script, std::vector<std::string> options = {}) {
    const fs::path file = dir / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the program reads it.
    std::ofstream(file) << script;
    std::vector<std::string> arguments = {"ui-demo", "--drive", file, "--trace", dir / "trace.jsonl"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    Outcome run = testing_process::RunPulsehop(arguments);
    // GTEST_SKIP returns only from the function it stands in, so a skip here would not end the
    // test. The flag carries the finding to the test body.
    if (run.err.find("no window") != std::string::npos) skipped = true;
    return run;
  }
  // Keeps the listed kinds in file order and copies just two fields, leaving out the rest, such as
  // times, so that the result can be compared with literals. A kept entry without a name gets a
  // null one.
  std::vector<json> Trace(std::initializer_list<const char*> events) const {
    std::vector<json> kept;
    std::ifstream file(dir / "trace.jsonl");
    for (std::string line; std::getline(file, line);) {
      json entry = json::parse(line);
      for (const char* event : events)
        if (entry["event"] == event) kept.push_back({{"event", entry["event"]}, {"name", entry["name"]}});
    }
    return kept;
  }
  // Returns the first element of that name in dump order, or a null value when there is none.
  static json Element(const fs::path& dump, const std::string& name) {
    const json elements = json::parse(std::ifstream(dump));
    for (const json& element : elements)
      if (element["name"] == name) return element;
    return {};
  }
  // Home shown and settled (a screen takes no click for half a second after it shows).
  static constexpr const char* kHomeReady = "until screen.show UIDemoHome 10\nwait 0.6\n";

  // The process id keeps test processes that run at the same time out of each other's folder. dir
  // must stay declared before shots, which is built from it.
  fs::path dir = fs::temp_directory_path() / ("drive-demo-" + std::to_string(::getpid()));
  fs::path shots = dir / "shots";
  bool skipped = false;
};

TEST_F(DriveTest, WalksTheScreenStack) {
  // Presses that follow a newly shown screen come after a wait of 0.6, just over the half second
  // in which it takes no click. The press on pageButton needs no such wait: Home stayed shown
  // under the overlay, so its half second is long over.
  const std::string script = std::string(kHomeReady) +
                             "expect UIDemoHome\n"
                             "dump " +
                             (dir / "home.json").string() +
                             "\n"
                             "shot " +
                             (shots / "home.png").string() +
                             "\n"
                             "press Open Overlay\n"
                             "until screen.show UIDemoOverlay 5\n"
                             "expect UIDemoOverlay\n"
                             "wait 0.6\n"
                             "shot " +
                             (shots / "overlay.png").string() +
                             "\n"
                             "press closeButton\n"
                             "until screen.hide UIDemoOverlay 5\n"
                             "expect UIDemoHome\n"
                             "press pageButton\n"
                             "until screen.show UIDemoPage 5\n"
                             "expect UIDemoPage\n"
                             "wait 0.6\n"
                             "shot " +
                             (shots / "page.png").string() +
                             "\n"
                             "press Back\n"
                             "until screen.show UIDemoHome 5\n"
                             "expect UIDemoHome\n"
                             "quit\n";
  const Outcome run = Demo(script);
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  ASSERT_EQ(run.status, 0) << run.err;

  // The overlay leaves Home shown, so no hide of Home stands before it and no second show after it
  // closes. The page does replace Home, and the hide comes before the show in both directions. The
  // script presses "Open Overlay" and "Back" by label, while the trace gives the elements' names,
  // overlayButton and backButton.
  const std::vector<json> expected = {
      {{"event", "scene.load"}, {"name", "UI Demo Scene"}}, {{"event", "screen.show"}, {"name", "UIDemoHome"}},
      {{"event", "press"}, {"name", "overlayButton"}},      {{"event", "screen.show"}, {"name", "UIDemoOverlay"}},
      {{"event", "press"}, {"name", "closeButton"}},        {{"event", "screen.hide"}, {"name", "UIDemoOverlay"}},
      {{"event", "press"}, {"name", "pageButton"}},         {{"event", "screen.hide"}, {"name", "UIDemoHome"}},
      {{"event", "screen.show"}, {"name", "UIDemoPage"}},   {{"event", "press"}, {"name", "backButton"}},
      {{"event", "screen.hide"}, {"name", "UIDemoPage"}},   {{"event", "screen.show"}, {"name", "UIDemoHome"}},
  };
  // The comparison covers the whole list, so an extra, missing or reordered event of these four
  // kinds fails it.
  EXPECT_EQ(Trace({"scene.load", "screen.show", "screen.hide", "press"}), expected);

  // This dump was taken before the overlay opened, which is why the button still counts as
  // interactable.
  const json page = Element(dir / "home.json", "pageButton");
  EXPECT_EQ(page["label"], "Open Page");
  EXPECT_EQ(page["screen"], "UIDemoHome");
  EXPECT_EQ(page["interactable"], true);
  EXPECT_EQ(Element(dir / "home.json", "soundToggle")["label"], "Sound");
  for (const char* shot : {"home.png", "overlay.png", "page.png"}) EXPECT_TRUE(fs::exists(shots / shot)) << shot;
}

TEST_F(DriveTest, TheSafeAreaMovesTheTopBarBelowTheNotch) {
  // The picture is 540x960 pixels, the reference frame's own size: 100 pixels of inset are 100 units.
  const std::string script = std::string(kHomeReady) + "dump " + (dir / "inset.json").string() + "\n" + "shot " +
                             (shots / "safe-area.png").string() + "\nquit\n";
  // The second of the four numbers is the inset that pushes the button down. The two runs
  // otherwise differ only in the name of the dump and in the shot.
  const Outcome inset = Demo(script, {"--safe-area", "0,100,0,60"});
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  ASSERT_EQ(inset.status, 0) << inset.err;
  const Outcome plain = Demo(std::string(kHomeReady) + "dump " + (dir / "plain.json").string() + "\nquit\n");
  ASSERT_EQ(plain.status, 0) << plain.err;

  const json moved = Element(dir / "inset.json", "pageButton")["rect"];
  const json still = Element(dir / "plain.json", "pageButton")["rect"];
  // Taking "rect" of an element that was not found gives null, so this stops the test before the
  // indexing below.
  ASSERT_TRUE(moved.is_array() && still.is_array());
  // Index 1 is the vertical position and grows downwards: a button at y in the plain run must be
  // at y + 100 here, within 0.6 of a unit. Index 0, the horizontal one, must not move.
  EXPECT_NEAR(moved[1].get<double>() - still[1].get<double>(), 100, 0.6);
  EXPECT_NEAR(moved[0].get<double>(), still[0].get<double>(), 0.6);
}

TEST_F(DriveTest, APressOnAButtonUnderTheOverlayFailsNamingWhatIsVisible) {
  // A bare tap where "Open Overlay" is drawn opens it just as a press does.
  const Outcome run = Demo(std::string(kHomeReady) +
                           "tap 415 50\n"
                           "until screen.show UIDemoOverlay 5\n"
                           "wait 0.6\n"
                           "press pageButton\n"
                           "quit\n");
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("pulsehop: drive script line 6 (press pageButton): no visible, interactable element is "
                         "named or labelled \"pageButton\"; visible: pageButton (\"Open Page\") [not interactable]"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("closeButton (\"Close\")"), std::string::npos) << run.err;
}

TEST_F(DriveTest, AnUntilThatTimesOutSaysWhatCameInstead) {
  // No quit is needed, since the script ends by failing: the overlay opens, the page never does,
  // and the until gives up after its 1 second.
  const Outcome run = Demo(std::string(kHomeReady) + "press overlayButton\nuntil screen.show UIDemoPage 1\n");
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("line 4 (until screen.show UIDemoPage 1): no screen.show UIDemoPage within 1 s; "
                         "screen.show came for UIDemoOverlay"),
            std::string::npos)
      << run.err;
}

TEST_F(DriveTest, AKeyReachesTheGameThroughTheWindow) {
  // Escape ends the sampler, so the wait after it never finishes.
  const Outcome run = Demo(std::string(kHomeReady) + "key Escape\nwait 5\n");
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("line 4 (wait 5): the game ended before this step finished"), std::string::npos) << run.err;
}

}  // namespace
