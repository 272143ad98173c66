/*
 * Splits the arguments once, in the constructor, into options and positionals; the lookups then
 * search the stored options by name. Number and Integer convert the text on request and record a
 * failure in the same error text as the constructor, so callers check Ok() after their numeric
 * reads.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

CommandLine::CommandLine(std::span<const std::string> args, std::vector<std::string> valueOptions) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" and words with a single dash, such as "-", count as positionals.
    if (arg.size() > 2 && arg.starts_with("--")) {
      std::string name = arg.substr(2);
      if (std::ranges::find(valueOptions, name) != valueOptions.end()) {
        if (i + 1 >= args.size()) {
          _error = "option --" + name + " needs a value";
          return;
        }
        // The next argument is taken whatever it looks like, so a value may itself start with a
        // dash, as in "--audio-offset -20".
        _options.emplace_back(name, args[++i]);
      } else {
        _options.emplace_back(name, std::nullopt);
      }
    } else {
      _positionals.push_back(arg);
    }
  }
}

bool CommandLine::Has(const std::string& name) const {
  return std::ranges::any_of(_options, [&](const auto& option) { return option.first == name; });
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
  // Searched from the back, so the last of repeated options wins. A switch has no value and gives
  // nullopt, as an absent option does.
  for (auto it = _options.rbegin(); it != _options.rend(); ++it)
    if (it->first == name) return it->second;
  return std::nullopt;
}

template <class T>
std::optional<T> CommandLine::Parsed(const std::string& name, const char* what) {
  auto text = Value(name);
  if (!text) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused, as is a number out of
  // range.
  if (ec != std::errc() || end != text->data() + text->size()) {
    _error = "option --" + name + " is not " + what + ": " + *text;
    return std::nullopt;
  }
  return value;
}

std::optional<double> CommandLine::Number(const std::string& name) {
  const auto value = Parsed<double>(name, "a number");
  // from_chars reads "inf" and "nan"; no option of ours means either.
  if (value && !std::isfinite(*value)) {
    _error = "option --" + name + " is not a finite number: " + *Value(name);
    return std::nullopt;
  }
  return value;
}

std::optional<long long> CommandLine::Integer(const std::string& name) {
  return Parsed<long long>(name, "a whole number");
}

double ShortestFloat(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

}  // namespace app
