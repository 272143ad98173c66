// `pulsehop serve DIR`: serves a content folder over HTTP, as the song download addresses expect.
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/Command.h"
#include "app/CommandLine.h"
#include "engine/net/ContentServer.h"

namespace {

// Checks the command line, serves one folder until a stop signal comes, then stops the server. Bad
// arguments or a path that is no folder end with status 2 before any server is created; a server
// that fails to start ends with 1, and a stop by signal with 0. After a good start the calling
// thread only sleeps in sigwait while the server's own threads do the work.
int Serve(std::span<const std::string> args) {
  app::CommandLine line(args, {"port", "host"});
  auto port = line.Integer("port");
  if (!line.Ok()) {
    std::fprintf(stderr, "pulsehop serve: %s\n", line.Error().c_str());
    return 2;
  }
  if (line.Positionals().size() != 1) {
    std::fprintf(stderr, "pulsehop serve: give exactly one folder to serve (see pulsehop serve --help)\n");
    return 2;
  }
  if (port && (*port < 0 || *port > 65535)) {
    std::fprintf(stderr, "pulsehop serve: --port must be between 0 and 65535\n");
    return 2;
  }
  std::filesystem::path root = line.Positionals()[0];
  std::error_code ec;
  // The error_code overload reports a path that cannot be examined as false instead of throwing,
  // so it gets the same message as a missing one.
  if (!std::filesystem::is_directory(root, ec)) {
    std::fprintf(stderr, "pulsehop serve: not a folder: %s\n", root.c_str());
    return 2;
  }

  // Block the stop signals before any server thread starts, so only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A blocked signal stays pending: Ctrl-C pressed while the server is still starting is picked up
  // by sigwait at once, not lost.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  engine::ContentServer server(
      {.root = root, .host = line.Value("host").value_or("127.0.0.1"), .port = static_cast<int>(port.value_or(8737))});
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "pulsehop serve: %s\n", error.c_str());
    return 1;
  }
  std::printf("Serving %s on %s/ (Ctrl-C stops)\n", root.c_str(), server.BaseAddress().c_str());
  // Into a pipe stdout is fully buffered, so without the flush a waiting script would not see the
  // address until the command ends.
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}

}  // namespace

PH_COMMAND(.name = "serve", .summary = "serve a content folder over HTTP",
           .usage =
               "usage: pulsehop serve DIR [--port P] [--host H]\n\n"
               "Serves the files inside DIR over HTTP, as song downloads fetch them: only regular files\n"
               "inside DIR, no folder listings. One log line per request. GET and HEAD only (405 for\n"
               "anything else); request heads over 8 KiB are refused, and a client silent for 5 s while\n"
               "sending its request (10 s while taking the answer) is dropped.\n\n"
               "  --port P   port to listen on (default 8737; 0 picks a free one)\n"
               "  --host H   address to listen on (default 127.0.0.1, this machine only)",
           .run = Serve);
