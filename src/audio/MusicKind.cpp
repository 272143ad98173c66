/*
 * Turns a genre into its name and back; parsing compares with the names MusicKindName gives, so
 * the two directions stay in step.
 */
#include "audio/MusicKind.h"

namespace Ryzo::Scripts::Audio {

std::string_view MusicKindName(MusicKind kind) {
  switch (kind) {
    case MusicKind::Pop: return "Pop";
    case MusicKind::Edm: return "Edm";
    case MusicKind::More: return "More";
  }
  // Reached by a value outside the three enumerators.
  return "Pop";
}

std::optional<MusicKind> ParseMusicKind(std::string_view name) {
  for (MusicKind kind : {MusicKind::Pop, MusicKind::Edm, MusicKind::More})
    if (MusicKindName(kind) == name) return kind;
  return std::nullopt;
}

}  // namespace Ryzo::Scripts::Audio
