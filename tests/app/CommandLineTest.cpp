/*
 * Runs pulsehop as a process with one argument list per case and checks the exit status and a
 * fragment of the output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ProcessRun.h"

namespace {

using testing_process::Describe;
using testing_process::RunPulsehop;
using testing_process::Streams;

TEST(CommandLine, HelpVersionAndUnknownCommands) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* expected;
  } cases[] = {
      {{"--help"}, 0, "usage: pulsehop"},
      {{"--version"}, 0, "pulsehop 0."},
      {{"no-such-command"}, 2, "unknown command 'no-such-command'"},
  };
  for (const auto& c : cases) {
    // With the streams merged, one search covers text printed to either of them.
    const auto run = RunPulsehop(c.arguments, Streams::Merged);
    EXPECT_EQ(run.status, c.status) << Describe(c.arguments);
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << Describe(c.arguments) << ": " << run.out;
  }
}

}  // namespace
