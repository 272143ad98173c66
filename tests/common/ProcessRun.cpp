/*
 * Starts a program with posix_spawn and collects its output through pipes into one Outcome. The
 * constructor leaves the read ends open, ReadUntil and Wait both drain them through ReadSome, and
 * Wait then reaps the process. A failed start leaves no process id and no open pipe, so the later
 * calls fall through and Wait returns the stored error.
 */
#include "common/ProcessRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace testing_process {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                           Streams streams) {
  // Close-on-exec pipes: children started in parallel must not hold each other's write ends, or a reader
  // would wait for EOF until an unrelated child ends.
  int outPipe[2] = {-1, -1};
  // Stays at -1 when the streams are merged, which the closing code and ReadSome take as no
  // stream.
  int errPipe[2] = {-1, -1};
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || (streams == Streams::Separate && ::pipe2(errPipe, O_CLOEXEC) != 0)) {
    _outcome.err = std::string("cannot make a pipe: ") + std::strerror(errno);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
      if (fd >= 0) ::close(fd);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  // The duplicated descriptors 1 and 2 do not inherit close-on-exec, so they survive into the
  // program while the pipe's original ends close.
  posix_spawn_file_actions_adddup2(&actions, streams == Streams::Merged ? outPipe[1] : errPipe[1], 2);

  std::vector<std::string> words;
  words.reserve(arguments.size() + 1);
  words.push_back(program.string());
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Taken only once all words are in place, since argv points into their buffers.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // posix_spawn returns the error number itself and does not report through errno.
  const int failure = ::posix_spawn(&_pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  // The parent must drop its own write ends, or reading would never come to the end of the stream.
  if (errPipe[1] >= 0) ::close(errPipe[1]);
  _out = outPipe[0];
  _err = errPipe[0];
  if (failure != 0) {
    _pid = -1;
    CloseFd(_out);
    CloseFd(_err);
    _outcome.err = "cannot start " + program.string() + ": " + std::strerror(failure);
  }
}

ChildProcess::~ChildProcess() {
  if (_pid > 0) {
    ::kill(_pid, SIGKILL);
    int status = 0;
    while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  CloseFd(_out);
  CloseFd(_err);
}

bool ChildProcess::ReadSome(int timeoutMs) {
  pollfd fds[2];
  int count = 0;
  for (int fd : {_out, _err})
    if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
  if (count == 0) return false;
  const int ready = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
  // An interrupted poll counts as a round without data, so the caller tries again.
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  char buffer[4096];
  for (int i = 0; i < count; ++i) {
    // Any event counts, a hang-up too: the read then returns 0 and the stream is closed below.
    if (fds[i].revents == 0) continue;
    const bool isOut = fds[i].fd == _out;
    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      (isOut ? _outcome.out : _outcome.err).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      CloseFd(isOut ? _out : _err);
    }
  }
  return true;
}

bool ChildProcess::ReadUntil(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (_outcome.out.find(text) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The time left shrinks with each round, so a child that keeps printing other text cannot
    // stretch the timeout.
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) break;
  }
  return _outcome.out.find(text) != std::string::npos;
}

void ChildProcess::Signal(int signal) {
  if (_pid > 0) ::kill(_pid, signal);
}

Outcome ChildProcess::Wait() {
  // Both streams are drained before waiting for the exit, because a child blocked on a full pipe
  // would never end.
  while ((_out >= 0 || _err >= 0) && ReadSome(-1)) {
  }
  if (_pid > 0) {
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // Forgets the id once reaped, so neither Signal nor the destructor can hit another process
    // that has been given the same number.
    _pid = -1;
    if (reaped > 0 && WIFEXITED(status)) {
      _outcome.status = WEXITSTATUS(status);
    } else if (reaped > 0 && WIFSIGNALED(status)) {
      // SIGKILL, number 9, gives 137.
      _outcome.status = 128 + WTERMSIG(status);
      _outcome.signalled = true;
    }
  }
  return _outcome;
}

Outcome RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments, Streams streams) {
  ChildProcess child(program, arguments, streams);
  return child.Wait();
}

std::string Describe(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    // An empty argument is quoted too, or it would vanish from the line.
    const bool needsQuotes = argument.empty() || argument.find_first_of(" \t'\"") != std::string::npos;
    line += needsQuotes ? "'" + argument + "'" : argument;
  }
  return line;
}

}  // namespace testing_process
