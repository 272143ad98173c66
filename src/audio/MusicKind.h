#pragma once
// Song genres; the song list groups its rows by them.
#include <optional>
#include <string_view>

namespace Ryzo::Scripts::Audio {

enum class MusicKind { Pop = 0, Edm = 1, More = 2 };

std::string_view MusicKindName(MusicKind kind);
// "Pop", "Edm", "More"; none for anything else.
std::optional<MusicKind> ParseMusicKind(std::string_view name);

}  // namespace Ryzo::Scripts::Audio
