// The helper the command tests run the binary with: what a child gets and what comes back from it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

using testing_process::RunProgram;
using testing_process::Streams;

// The "sh" after the script becomes $0, so the odd words start at $1. "$@" passes them on unsplit
// and printf repeats its format for each, giving five bracketed lines; the empty word must arrive
// as "[]".
TEST(ProcessRun, ArgumentsArriveAsWrittenAndStreamsStaySeparate) {
  const std::vector<std::string> odd = {"Paper Lanterns - Mira Vale", "it's \"quoted\"", "$HOME", "", "a;b|c>d"};
  std::vector<std::string> arguments = {"-c", "printf '[%s]\\n' \"$@\"; echo complaint >&2; exit 3", "sh"};
  arguments.insert(arguments.end(), odd.begin(), odd.end());
  const auto run = RunProgram("/bin/sh", arguments);
  std::string expected;
  for (const auto& word : odd) expected += "[" + word + "]\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "complaint\n");
  EXPECT_EQ(run.status, 3);
  EXPECT_FALSE(run.signalled);
}

// A child ended by a signal reports 128 plus the signal's number, as shells do: 15 for TERM gives
// 143, 11 for SEGV gives 139. The separate flag tells that from a plain exit with the same number.
TEST(ProcessRun, HowTheChildEndedIsReportedAsItHappened) {
  struct Case {
    const char* name;
    std::string script;
    int status;
    bool signalled;
  } cases[] = {
      {"success", "exit 0", 0, false},
      {"refusal", "exit 2", 2, false},
      {"killed by a signal is no success", "kill -TERM $$", 128 + 15, true},
      {"crash", "ulimit -c 0; kill -SEGV $$", 128 + 11, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = RunProgram("/bin/sh", {"-c", c.script});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.signalled, c.signalled);
  }
}

TEST(ProcessRun, MuchOutputOnBothStreamsNeitherBlocksNorGetsLost) {
  // More than a pipe holds on each stream, so a reader of only one would hang the child.
  const auto run = RunProgram("/bin/sh", {"-c", "head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2"});
  EXPECT_EQ(run.status, 0);
  // The output is all zero bytes, so the full size also shows that it is not cut at the first NUL.
  EXPECT_EQ(run.out.size(), 300000u);
  EXPECT_EQ(run.err.size(), 200000u);
}

// The order can be kept because both streams end up in out, which leaves err empty.
TEST(ProcessRun, MergedStreamsKeepTheirOrder) {
  const auto run = RunProgram("/bin/sh", {"-c", "echo one; echo two >&2; echo three"}, Streams::Merged);
  EXPECT_EQ(run.out, "one\ntwo\nthree\n");
  EXPECT_EQ(run.err, "");
}

// No exit status of a child can be -1, so it marks a program that did not start.
TEST(ProcessRun, AProgramThatCannotStartSaysSo) {
  const auto run = RunProgram("/no/such/program", {});
  EXPECT_EQ(run.status, -1);
  EXPECT_NE(run.err.find("/no/such/program"), std::string::npos) << run.err;
}

TEST(ProcessRun, ALongRunningChildIsReadWhileItRunsAndStoppedBySignal) {
  // exec puts sleep in the shell's place under the same process id, so the signal reaches sleep
  // itself and no grandchild is left holding the pipes open.
  testing_process::ChildProcess child("/bin/sh", {"-c", "echo ready; exec sleep 30"});
  ASSERT_TRUE(child.IsStarted());
  // Waiting for the word makes sure the script is running before it is signalled.
  EXPECT_TRUE(child.ReadUntil("ready"));
  child.Signal(SIGTERM);
  const auto run = child.Wait();
  EXPECT_TRUE(run.signalled);
  EXPECT_EQ(run.status, 128 + SIGTERM);
}

}  // namespace
