// `pulsehop play --drive` as a process, offscreen: a run walked by script through the window's own input, the
// trace it leaves, and the status and line of every kind of failing step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kSong = "Rainy Tram - Lo Juniper";
using testing_process::Describe;
using testing_process::Outcome;

// Width and height from a PNG's header; zeros when it is none.
std::pair<int, int> PngSize(const fs::path& path) {
  // Starts as zeros, so a missing or very short file fails the signature check below instead of
  // being read as a size.
  unsigned char header[24] = {};
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
  if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  // PNG stores its numbers with the highest byte first: the bytes 0, 0, 2, 28 give 2 * 256 + 28 =
  // 540.
  auto big = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  // The signature takes 8 bytes and the first chunk's length and type 8 more, so the width starts
  // at 16 and the height at 20.
  return {big(16), big(20)};
}

// Gives each test a scratch directory for its script, trace, pictures and game data. Drive runs
// the game to its end, after which the helpers read the trace and stderr it left.
class DriveCommandTest : public ::testing::Test {
 protected:
  // The SDL drivers are set in this process's environment before a game is started, so that it
  // needs neither a display nor a sound device.
  DriveCommandTest() {
    fs::create_directories(dir);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~DriveCommandTest() override { fs::remove_all(dir); }

  // Runs the game on the script; the trace goes to trace.jsonl beside it.
  Outcome Drive(const std::string& script, std::vector<std::string> options = {}) {
    const fs::path file = dir / "script.txt";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(file) << script;
    std::vector<std::string> arguments = {"play",    "--song", kSong,        "--drive",   file,
                                          "--trace", Trace(),  "--data-dir", dir / "data"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    Outcome run = testing_process::RunPulsehop(arguments);
    // GTEST_SKIP returns from the function it stands in and would not end the test from here.
    // Drive only records the lack of a window, and each test checks the flag right after its run,
    // before it looks at the status.
    if (run.err.find("no window") != std::string::npos) skipped = true;
    return run;
  }
  std::string Trace() const { return dir / "trace.jsonl"; }
  std::vector<json> TraceLines() const {
    std::vector<json> lines;
    std::ifstream file(Trace());
    // A line that is not valid JSON throws and fails the test.
    for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
    return lines;
  }
  static std::vector<std::string> Events(const std::vector<json>& lines) {
    std::vector<std::string> events;
    for (const json& line : lines) events.push_back(line["event"]);
    return events;
  }
  // Finds the first occurrence; -1 means the event was not traced.
  static int IndexOf(const std::vector<std::string>& events, const std::string& event) {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i] == event) return static_cast<int>(i);
    return -1;
  }
  // The driver's own lines on stderr.
  static std::vector<std::string> DriveLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);)
      if (line.starts_with("pulsehop: drive script")) lines.push_back(line);
    return lines;
  }

  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so the destructor clears it between them.
  fs::path dir = fs::temp_directory_path() / ("drive-command-" + std::to_string(::getpid()));
  bool skipped = false;
};

TEST_F(DriveCommandTest, WalksARunAndAppendsItsTrace) {
  // Planted before the run so that the test can tell appending from replacing.
  std::ofstream(Trace()) << R"({"t":0,"event":"earlier"})" << '\n';
  const fs::path shot = dir / "run.png";
  const Outcome run = Drive(
      "# the bot plays; look at it once it runs\n"
      "until run.start 10\n"
      "wait 0.5\n"
      "shot " +
          shot.string() +
          "\n"
          "key Space\n"
          "quit\n",
      {"--bot", "perfect"});
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(DriveLines(run.err).empty()) << run.err;

  const auto [width, height] = PngSize(shot);
  EXPECT_EQ(width, 540) << shot;
  EXPECT_EQ(height, 960) << shot;

  const auto lines = TraceLines();
  const auto events = Events(lines);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "earlier");  // appended, not replaced
  // Only the bot steers here, and a run starts on its first steering.
  const int init = IndexOf(events, "run.init"), start = IndexOf(events, "run.start");
  // IndexOf gives -1 for a missing event. With init known to be 0 or more, start > init also
  // proves that run.start was traced.
  ASSERT_GE(init, 0);
  EXPECT_GT(start, init);
  EXPECT_NE(IndexOf(events, "coins"), -1);
  for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_GE(lines[i]["t"], lines[i - 1]["t"]) << lines[i];
}

TEST_F(DriveCommandTest, AMouseDragThroughTheWindowStartsTheRun) {
  // Nobody but the script steers: the run starts on the first steering report.
  const Outcome run = Drive("wait 0.8\ndrag 200 700 340 700 0.3\nuntil run.start 3\nquit\n");
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(IndexOf(Events(TraceLines()), "run.start"), -1);
}

TEST_F(DriveCommandTest, AMissEndsTheRunWithTheReviveOffer) {
  const Outcome run = Drive("until run.end 20\nuntil run.revive 1\nquit\n", {"--bot", "miss-at=1"});
  if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
  ASSERT_EQ(run.status, 0) << run.err;
  const auto lines = TraceLines();
  const auto events = Events(lines);
  const int end = IndexOf(events, "run.end");
  ASSERT_GE(end, 0);
  EXPECT_EQ(lines[end]["result"], "revive");
  EXPECT_EQ(lines[end]["score"], 0);
  // The offer must be the very next event after the end, not merely a later one.
  EXPECT_EQ(IndexOf(events, "run.revive"), end + 1);
}

// Each script gets through its first line and fails on its second. The fault must show in three
// places: the exit status, a single stderr line, and a closing drive.fail event with the same line
// number and reason.
TEST_F(DriveCommandTest, AFailingStepEndsTheGameWithStatus3AndOneLine) {
  struct Case {
    const char* script;
    int line;
    const char* why;
  };
  const Case cases[] = {
      {"until run.init 10\nuntil screen.show UIHome 0.3\n", 2, "no screen.show UIHome within 0.3 s"},
      {"wait 0.2\nexpect UIHome\n", 2, "no screen is shown, not UIHome"},
      {"until run.init 10\npress playButton\n", 2,
       "no visible, interactable element is named or labelled \"playButton\"; visible: none"},
      {"quit\nwait 1\n", 2, "the game ended before this step finished"},
  };
  for (const Case& c : cases) {
    const Outcome run = Drive(c.script);
    if (skipped) GTEST_SKIP() << "no GL ES window on this machine";
    EXPECT_EQ(run.status, 3) << c.script << run.err;
    const auto said = DriveLines(run.err);
    ASSERT_EQ(said.size(), 1u) << c.script << run.err;
    EXPECT_NE(said[0].find("line " + std::to_string(c.line) + " ("), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(c.why), std::string::npos) << said[0];
    const auto lines = TraceLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["event"], "drive.fail");
    EXPECT_EQ(lines.back()["line"], c.line);
    EXPECT_EQ(lines.back()["why"], c.why);
    // The trace is appended to, so without this a case that wrote nothing would be judged by the
    // last line of the case before it.
    fs::remove(Trace());
  }
}

// These faults are found while the options and the script are read, so they give status 2, where a
// step failing during play gives 3. No window is needed, so there is no skip here, and RunPulsehop
// is called directly because Drive would add arguments of its own.
TEST_F(DriveCommandTest, RefusesABadScriptOrOptionBeforeTheWindowOpens) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const fs::path bad = dir / "bad.txt";
  std::ofstream(bad) << "wait 1\njump 2\n";
  const fs::path timedFirst = dir / "timed.txt";
  std::ofstream(timedFirst) << "tap 10 10 0.5\n";
  // The last case combines a faulty script with --screenshot and still expects the message about
  // the options that clash.
  const Case cases[] = {
      {{"--drive", dir / "missing.txt"}, "cannot read the drive script"},
      {{"--drive", bad}, "bad.txt, line 2: unknown command \"jump\""},
      {{"--trace", dir / "no" / "such" / "t.jsonl"}, "cannot write the trace"},
      {{"--safe-area", "0,88,0"}, "--safe-area is L,T,R,B"},
      {{"--safe-area", "0,-1,0,0"}, "--safe-area is L,T,R,B"},
      {{"--audio-offset", "-301"}, "--audio-offset is a whole number of milliseconds from -300 to 300, not \"-301\""},
      {{"--drive", timedFirst}, "timed.txt, line 1: a timed tap counts from the event an until matched"},
      {{"play", "--song", kSong, "--screenshot", "a.png", "--at", "1", "--drive", bad},
       "does not go with --screenshot"},
  };
  for (const Case& c : cases) {
    const Outcome run = testing_process::RunPulsehop(c.arguments);
    EXPECT_EQ(run.status, 2) << Describe(c.arguments);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << Describe(c.arguments) << "\n" << run.err;
    // The "Display:" line stands for an opened window, so it must be absent from stderr.
    EXPECT_EQ(run.err.find("Display:"), std::string::npos) << "a window opened: " << Describe(c.arguments);
  }
}

}  // namespace
