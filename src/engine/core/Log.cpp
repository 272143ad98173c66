/*
 * Filters log lines by level and sends them to the installed sink, or to stderr when there is
 * none. The minimum level and the sink live in function-local statics, so logging works even
 * during static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

LogLevel InitialMinimum() {
  const char* level = std::getenv("PH_LOG_LEVEL");
  if (level && std::strcmp(level, "warning") == 0) return LogLevel::Warning;
  if (level && std::strcmp(level, "error") == 0) return LogLevel::Error;
  return LogLevel::Info;
}

LogLevel& Minimum() {
  // The environment is read once, on first use; SetMinimumLevel overwrites the result.
  static LogLevel minimum = InitialMinimum();
  return minimum;
}

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
  if (level < Minimum()) return;
  if (auto& sink = CurrentSink()) {
    sink(level, text);
    return;
  }
  static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
  // The explicit precision is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}

Debug::Sink Debug::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Debug::SetMinimumLevel(LogLevel level) { Minimum() = level; }

}  // namespace engine
