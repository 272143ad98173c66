// Drive scripts as text: every command with its arguments, comments, and the line a fault is reported on.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "app/drive/DriveScript.h"

namespace {

using app::drive::DriveScript;
using app::drive::DriveStep;
using app::drive::StepKind;

// Parses a line that should give exactly one step. On failure it records the error and returns a
// default step, so the caller's comparisons still run; ASSERT_TRUE cannot be used in a function
// that returns a value.
DriveStep ParseOne(const std::string& line) {
  std::string error;
  const auto script = DriveScript::Parse(line, error);
  EXPECT_TRUE(script) << line << ": " << error;
  if (!script || script->steps.size() != 1) return {};
  return script->steps.front();
}

TEST(DriveScriptTest, ReadsEveryCommand) {
  struct Case {
    const char* line;
    StepKind kind;
    double seconds;
    const char* event;
    const char* name;
    glm::vec2 from;
    glm::vec2 to;
  };
  // The seconds field depends on the command: the length of a wait or drag, or the timeout of an
  // until, which is 30 when the script gives none. Fields a command does not use must keep their
  // empty or zero defaults.
  const Case cases[] = {
      {"wait 1.5", StepKind::Wait, 1.5, "", "", {}, {}},
      {"until run.start", StepKind::Until, 30, "run.start", "", {}, {}},
      {"until run.end 200", StepKind::Until, 200, "run.end", "", {}, {}},
      {"until screen.show UIHome 10", StepKind::Until, 10, "screen.show", "UIHome", {}, {}},
      // A name may hold blanks; the last token is the timeout only when it is a number.
      {"until scene.load Menu Scene", StepKind::Until, 30, "scene.load", "Menu Scene", {}, {}},
      {"until scene.load Menu Scene 4", StepKind::Until, 4, "scene.load", "Menu Scene", {}, {}},
      {"tap 270 480", StepKind::Tap, 0, "", "", {270, 480}, {}},
      {"drag 100 800 440 800 0.5", StepKind::Drag, 0.5, "", "", {100, 800}, {440, 800}},
      {"press   Rainy Tram - Lo Juniper/playButton  ",
       StepKind::Press,
       0,
       "",
       "Rainy Tram - Lo Juniper/playButton",
       {},
       {}},
      {"key Escape", StepKind::Key, 0, "", "Escape", {}, {}},
      {"key F11", StepKind::Key, 0, "", "F11", {}, {}},
      {"drop /home/me/My Songs/take 1.flac", StepKind::Drop, 0, "", "/home/me/My Songs/take 1.flac", {}, {}},
      {"shot /tmp/a b.png", StepKind::Shot, 0, "", "/tmp/a b.png", {}, {}},
      {"dump", StepKind::Dump, 0, "", "", {}, {}},
      {"dump elements.json", StepKind::Dump, 0, "", "elements.json", {}, {}},
      {"expect UIHome", StepKind::Expect, 0, "", "UIHome", {}, {}},
      {"quit", StepKind::Quit, 0, "", "", {}, {}},
      {"  wait 2   # let the menu settle", StepKind::Wait, 2, "", "", {}, {}},
  };
  for (const Case& c : cases) {
    const DriveStep step = ParseOne(c.line);
    EXPECT_EQ(step.kind, c.kind) << c.line;
    EXPECT_DOUBLE_EQ(step.seconds, c.seconds) << c.line;
    EXPECT_EQ(step.event, c.event) << c.line;
    EXPECT_EQ(step.name, c.name) << c.line;
    EXPECT_EQ(step.from, c.from) << c.line;
    EXPECT_EQ(step.to, c.to) << c.line;
  }
}

// The text mixes both line endings and has seven lines, of which 3, 6 and 7 hold commands. Blank
// and comment lines give no step but still count, so a reported line matches what an editor shows.
TEST(DriveScriptTest, SkipsCommentsAndBlankLinesAndCountsLinesAsWritten) {
  std::string error;
  const auto script = DriveScript::Parse("# a walk\r\n\r\nwait 1\r\n   \n#wait 9\npress play#1\nquit", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 3u);
  EXPECT_EQ(script->steps[0].line, 3);
  // A "#" inside a word is part of it.
  EXPECT_EQ(script->steps[1].name, "play#1");
  EXPECT_EQ(script->steps[1].line, 6);
  // The step keeps its source text without the line ending.
  EXPECT_EQ(script->steps[1].text, "press play#1");
  EXPECT_EQ(script->steps[2].line, 7);
}

TEST(DriveScriptTest, NamesTheLineAndTheFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Covers unknown commands, wrong argument counts and values out of range. "nan" can be read as a
  // floating-point number, so it needs refusing in its own right, and 541 lies just past the 540
  // wide picture.
  const Case cases[] = {
      {"wait 1\njump 3", "line 2: unknown command \"jump\""},
      {"wait", "line 1: wait takes 1 argument"},
      {"wait -1", "line 1: \"-1\" is not a number of seconds"},
      {"wait soon", "line 1: \"soon\" is not a number of seconds"},
      {"wait nan", "line 1: \"nan\" is not a number of seconds"},
      {"until", "line 1: until takes at least 1 argument"},
      {"until run.end -3", "line 1: \"-3\" is not a number of seconds"},
      {"tap 10", "line 1: tap takes 2 or 3 arguments"},
      {"tap 10 10 0.5", "line 1: a timed tap counts from the event an until matched"},
      {"until calibration.click\ntap 10 10 soon", "line 2: \"soon\" is not a number of seconds"},
      {"tap 541 10", "line 1: \"541 10\" is not a point of the 540x960 picture"},
      {"tap 10 -1", "line 1: \"10 -1\" is not a point"},
      {"drag 0 0 10 10", "line 1: drag takes 5 arguments"},
      {"press", "line 1: press takes at least 1 argument"},
      {"key Escap", "line 1: \"Escap\" is not a key name"},
      {"shot", "line 1: shot takes at least 1 argument"},
      {"drop", "line 1: drop takes at least 1 argument"},
      {"expect", "line 1: expect takes at least 1 argument"},
      {"quit now", "line 1: quit takes 0 arguments"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left from an earlier one cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(DriveScript::Parse(c.text, error)) << c.text;
    // Looks for a fragment, so an expected text may leave out the end of the message, as the "10
    // -1" case does.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

// A third argument makes a tap timed: 0.03 means 0.03 s after the matched event. The same tap
// without it stays untimed even though an until came before it.
TEST(DriveScriptTest, ATimedTapCountsFromTheEventTheLastUntilMatched) {
  std::string error;
  const auto script = DriveScript::Parse("until calibration.click\ntap 270 420 0.03\ntap 270 420", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->steps.size(), 3u);
  EXPECT_TRUE(script->steps[1].timed);
  EXPECT_DOUBLE_EQ(script->steps[1].seconds, 0.03);
  EXPECT_EQ(script->steps[1].from, glm::vec2(270, 420));
  EXPECT_FALSE(script->steps[2].timed);
}

TEST(DriveScriptTest, LoadsFromStandardInputOrAFile) {
  std::istringstream input("wait 1\nquit\n");
  // Puts the string's buffer behind std::cin, since the name "-" makes Load read standard input.
  std::streambuf* saved = std::cin.rdbuf(input.rdbuf());
  std::string error;
  const auto fromStdin = DriveScript::Load("-", error);
  // Restored before any assertion: a failing ASSERT_TRUE returns at once and would leave std::cin
  // pointing at the buffer of a destroyed stream.
  std::cin.rdbuf(saved);
  ASSERT_TRUE(fromStdin) << error;
  EXPECT_EQ(fromStdin->steps.size(), 2u);

  // A file that cannot be opened is reported through the same error string, with its path and no
  // line number.
  EXPECT_FALSE(DriveScript::Load("/no/such/script.txt", error));
  EXPECT_NE(error.find("cannot read the drive script /no/such/script.txt"), std::string::npos) << error;
}

}  // namespace
