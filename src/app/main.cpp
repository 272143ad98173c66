// pulsehop: starts the game, or runs one of the subcommands that serve authors and tests.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Command.h"

namespace app {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

void PrintHelp() {
  std::printf(
      "pulsehop %s: a rhythm game. Hop the ball from tile to tile on the beat.\n\n"
      "usage: pulsehop [COMMAND] [OPTIONS]\n\n"
      "With no command the game starts.\n\n"
      "commands:\n",
      PH_VERSION);
  auto commands = Commands();
  std::ranges::sort(commands, {}, &Command::name);
  for (const auto& command : commands) std::printf("  %-10s %s\n", command.name.c_str(), command.summary.c_str());
  std::printf(
      "\noptions:\n"
      "  --help      this text; `pulsehop COMMAND --help` explains a command\n"
      "  --version   the version\n");
}

const Command* Find(const std::string& name) {
  for (const auto& command : Commands())
    if (command.name == name) return &command;
  return nullptr;
}

}  // namespace
}  // namespace app

int main(int argc, char** argv) {
  // Two malloc arenas shared by every thread. The game's code is single-threaded; the threads of the audio, the
  // decoders, the picture painters and the GPU driver (one per core on a software renderer) would each
  // keep an arena of their own, megabytes held for a few allocations. With one arena alone the driver's
  // allocations of every frame interleave with the game's and the heap frays as a run goes on.
  mallopt(M_ARENA_MAX, 2);
  // Blocks from 128 kB up (pictures, the driver's buffers) are mapped on their own and go back to the
  // system when freed. Left to itself, malloc raises that bar past every large block freed, and the
  // frame's vertex buffers, freed and remade all run long, then fragment the heap instead.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    app::PrintHelp();
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("pulsehop %s\n", PH_VERSION);
    return 0;
  }
  // Without a command, or with options only, the game itself starts.
  std::string name = (args.empty() || args[0].starts_with("--")) ? "game" : args[0];
  const app::Command* command = app::Find(name);
  if (!command) {
    std::fprintf(stderr, "pulsehop: unknown command '%s' (see pulsehop --help)\n", name.c_str());
    return 2;
  }
  std::vector<std::string> rest(args.begin() + (name == "game" && (args.empty() || args[0] != "game") ? 0 : 1),
                                args.end());
  if (std::ranges::find(rest, "--help") != rest.end()) {
    std::printf("%s\n", command->usage.c_str());
    return 0;
  }
  return command->run(rest);
}
