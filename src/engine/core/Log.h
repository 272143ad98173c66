#pragma once
// The engine's debug log: three levels with fixed texts. Lines go to stderr; tests can capture them.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Debug {
 public:
  static void Log(std::string_view text) { Write(LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink (stderr by default) and returns the previous one; for tests and the log file.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static Sink SetSink(Sink sink);
  // Lines below this level are dropped (Info by default; the PH_LOG_LEVEL variable may say "warning").
  static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
