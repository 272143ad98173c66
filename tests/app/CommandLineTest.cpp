#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ProcessResult {
  int status;
  std::string out;
};

ProcessResult RunBinary(const std::string& arguments) {
  std::string command = std::string(PH_BINARY) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  return {WEXITSTATUS(status), out};
}

TEST(CommandLine, HelpVersionAndUnknownCommands) {
  struct Case {
    const char* arguments;
    int status;
    const char* expected;
  } cases[] = {
      {"--help", 0, "usage: pulsehop"},
      {"--version", 0, "pulsehop 0."},
      {"no-such-command", 2, "unknown command 'no-such-command'"},
  };
  for (const auto& c : cases) {
    ProcessResult run = RunBinary(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.arguments << ": " << run.out;
  }
}

}  // namespace
