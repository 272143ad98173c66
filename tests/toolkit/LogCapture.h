/*
 * Swaps the engine's log sink for one that stores each line with its level, for as long as the
 * object lives. The constructor keeps the sink it displaced and the destructor puts it back, so
 * nested captures must end in reverse order.
 */
#pragma once
// Collects the engine's debug log lines of one test.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace toolkit_test {

class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
  };

  LogCapture() {
    previous_ = engine::Debug::SetSink(
        [this](engine::LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
  }
  ~LogCapture() { engine::Debug::SetSink(std::move(previous_)); }
  // The installed sink holds this object's address, so a copy would not receive lines and would
  // restore the sink a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& line : lines_) texts.push_back(line.text);
    return texts;
  }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  engine::Debug::Sink previous_;
};

}  // namespace toolkit_test
