#pragma once
// DriveScript: the commands of a drive script, one a line, parsed before the game starts so that a typo
// is reported at once instead of minutes into a run. Blank lines and comments (from a "#" at the start of
// a line or after a blank) are skipped. Points are in the 540x960 reference frame of the picture, origin
// at its top left, y down.
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::drive {

enum class StepKind { Wait, Until, Tap, Drag, Press, Key, Drop, Shot, Dump, Expect, Quit };

struct DriveStep {
  StepKind kind = StepKind::Wait;
  int line = 0;          // 1-based line of the script
  std::string text;      // the command as written, for failure lines
  double seconds = 0;    // Wait: game seconds; Until: the timeout; Drag: the duration; Tap: the delay (see timed)
  std::string event;     // Until: the trace event waited for
  std::string name;      // Until: the name it must carry (empty: any); Press: the element path; Key: SDL key
                         // name; Drop: the file dropped on the window; Shot, Dump: the file (empty for Dump: standard
                         // output); Expect: screen
  glm::vec2 from{0.0f};  // Tap, Drag: reference-frame point
  glm::vec2 to{0.0f};    // Drag: where the finger lifts
  bool timed = false;    // Tap: pressed `seconds` after the moment of the event the last until matched
};

struct DriveScript {
  static constexpr double kDefaultUntilSeconds = 30;
  static constexpr glm::vec2 kReferenceSize{540.0f, 960.0f};

  std::vector<DriveStep> steps;

  // The script, or the first fault as "line N: why" in error.
  static std::optional<DriveScript> Parse(std::string_view text, std::string& error);
  // Reads a file, or standard input to its end for "-".
  static std::optional<DriveScript> Load(const std::string& source, std::string& error);
};

}  // namespace app::drive
