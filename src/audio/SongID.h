#pragma once
// The one rule for a song id that becomes part of a path: the catalogue's descriptions, the archive files
// on the device and the files a download saves. Ids are the songs' titles, so letters of any script,
// digits, blanks and punctuation all pass ("Don't Stop", "Café Noir", "AC&DC Tribute"); only what could
// reach outside a folder or break a file name is refused.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Ryzo::Scripts::Audio {

class SongID {
 public:
  // Bytes; leaves room for " - Demo" and an extension within a file name's 255.
  static constexpr std::size_t kMaxBytes = 200;

  // Why the id cannot name a file (empty, too long, a leading dot, "..", a path separator, a control
  // character), or none when it can.
  static std::optional<std::string> Problem(std::string_view id);
  // Problem() as one error line naming the file the id was meant for and the id; true when it passes.
  static bool Check(std::string_view id, std::string_view file);
  // The id as a log line shows it: quoted, control characters and stray bytes escaped.
  static std::string Shown(std::string_view id);
};

}  // namespace Ryzo::Scripts::Audio
