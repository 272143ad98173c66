#pragma once
// Subcommands of the pulsehop binary. Each command lives in its own file of src/app and registers itself
// with a static PH_COMMAND; main() dispatches on the first argument.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Command {
  std::string name;     // the first argument that selects it, e.g. "level"
  std::string summary;  // one line for `pulsehop --help`
  std::string usage;    // the text of `pulsehop NAME --help`
  std::function<int(std::span<const std::string> args)> run;  // args after the name; returns the exit status
};

std::vector<Command>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(Command command) { Commands().push_back(std::move(command)); }
};

}  // namespace app

#define PH_COMMAND_CONCAT2(a, b) a##b
#define PH_COMMAND_CONCAT(a, b) PH_COMMAND_CONCAT2(a, b)
#define PH_COMMAND(...) \
  static const ::app::CommandRegistrar PH_COMMAND_CONCAT(phCommand, __LINE__){::app::Command{__VA_ARGS__}}
