#pragma once
// Runs a program as a child process with an argument vector (no shell: blanks and quotes in an argument
// reach the program as written) and collects what it prints and how it ended.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_process {

// Where the child's stderr goes.
enum class Streams {
  Separate,  // stdout into `out`, stderr into `err`
  Merged,    // both into `out`, interleaved as written; `err` stays empty
};

struct Outcome {
  // The exit code; 128 + the signal's number when a signal ended the process (as a shell reports it);
  // -1 when the program could not be started (`err` says why).
  int status = -1;
  std::string out;
  std::string err;
  bool signalled = false;
};

// A running child. Reads its output only when asked, so a long-running server can be talked to while it
// runs; the destructor kills and reaps a child nobody waited for.
class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               Streams streams = Streams::Separate);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool IsStarted() const { return _pid > 0; }
  // Reads until `text` shows in stdout, the streams close or `timeout` passes; true when it showed.
  bool ReadUntil(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  const std::string& Out() const { return _outcome.out; }
  void Signal(int signal);
  // Reads both streams to their end and reaps the child.
  Outcome Wait();

 private:
  // One round of reading whatever is ready; false once both streams are closed or nothing came in time.
  bool ReadSome(int timeoutMs);

  pid_t _pid = -1;
  int _out = -1;
  int _err = -1;
  Outcome _outcome;
};

// Runs the program to its end.
Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   Streams streams = Streams::Separate);

// The arguments as one line for failure messages, each holding a blank or quote in single quotes.
std::string Describe(const std::vector<std::string>& arguments);

#ifdef PH_BINARY
// Runs the game's own binary.
inline Outcome RunPulsehop(const std::vector<std::string>& arguments, Streams streams = Streams::Separate) {
  return RunProgram(PH_BINARY, arguments, streams);
}
// `pulsehop COMMAND ARGUMENTS...`
inline Outcome RunCommand(const std::string& command, std::vector<std::string> arguments,
                          Streams streams = Streams::Separate) {
  arguments.insert(arguments.begin(), command);
  return RunProgram(PH_BINARY, arguments, streams);
}
#endif

}  // namespace testing_process
