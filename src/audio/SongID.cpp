/*
 * Decides whether a song id may name a file, and prints ids for log lines. Problem holds the rules
 * and stops at the first one broken; Check turns its answer into an error line and a bool. Rules
 * and printing share the same control-character tests, so a character refused as a control is also
 * shown escaped.
 */
#include "audio/SongID.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace Ryzo::Scripts::Audio {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// U+0080 to U+009F, the C1 controls, in UTF-8.
bool IsC1Control(std::string_view id, std::size_t i) {
  return static_cast<unsigned char>(id[i]) == 0xC2 && i + 1 < id.size() &&
         static_cast<unsigned char>(id[i + 1]) >= 0x80 && static_cast<unsigned char>(id[i + 1]) <= 0x9F;
}

}  // namespace

std::optional<std::string> SongID::Problem(std::string_view id) {
  if (id.empty()) return "it is empty";
  if (id.size() > kMaxBytes) return "it is longer than " + std::to_string(kMaxBytes) + " bytes";
  if (id.front() == '.') return "it starts with a dot";
  // Matched anywhere, not just as a whole path piece, so a title like "Wait..." is refused too.
  if (id.find("..") != std::string_view::npos) return "it holds \"..\"";
  for (std::size_t i = 0; i < id.size(); ++i) {
    const auto c = static_cast<unsigned char>(id[i]);
    if (c == '/' || c == '\\') return "it holds a path separator";
    if (IsControl(c) || IsC1Control(id, i)) return "it holds a control character";
  }
  return std::nullopt;
}

bool SongID::Check(std::string_view id, std::string_view file) {
  const auto problem = Problem(id);
  if (problem) engine::Debug::LogError(std::string(file) + ": song id " + Shown(id) + " refused: " + *problem + ".");
  return !problem;
}

std::string SongID::Shown(std::string_view id) {
  std::string shown = "\"";
  auto escape = [&shown](unsigned char c) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    shown += escaped;
  };
  for (std::size_t i = 0; i < id.size(); ++i) {
    const auto c = static_cast<unsigned char>(id[i]);
    if (IsC1Control(id, i)) {
      escape(c);
      // The increment takes the pair's second byte along; left for the next round, it would pass
      // as an ordinary byte and be copied raw.
      escape(static_cast<unsigned char>(id[++i]));
    } else if (IsControl(c) || c == '"' || c == '\\') {
      escape(c);
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown + "\"";
}

}  // namespace Ryzo::Scripts::Audio
