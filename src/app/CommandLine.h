#pragma once
// Small option parser shared by the subcommands: "--name value" pairs, "--flag" switches, positionals.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

class CommandLine {
 public:
  // valueOptions take the next argument as their value; every other "--x" is a switch.
  CommandLine(std::span<const std::string> args, std::vector<std::string> valueOptions);

  bool Ok() const { return _error.empty(); }
  const std::string& Error() const { return _error; }
  bool Has(const std::string& name) const;
  std::optional<std::string> Value(const std::string& name) const;
  // A numeric option; sets Error() and returns nullopt when present but not a finite number.
  std::optional<double> Number(const std::string& name);
  std::optional<long long> Integer(const std::string& name);
  const std::vector<std::string>& Positionals() const { return _positionals; }

 private:
  template <class T>
  std::optional<T> Parsed(const std::string& name, const char* what);

  std::vector<std::pair<std::string, std::optional<std::string>>> _options;
  std::vector<std::string> _positionals;
  std::string _error;
};

// The double whose shortest decimal is the float's own (0.2, not 0.20000000298023224), for the JSON
// that commands print.
double ShortestFloat(float value);

}  // namespace app
