#pragma once
// The filter of a genre page: all songs, or those of one genre.
#include "audio/MusicKind.h"

namespace Ryzo::Scripts::UI::Home {

enum class ScrollMusicKind { All = 0, Pop = 1, Edm = 2, More = 3 };

// A page of kind Pop, Edm or More lists the genre of the same name; All lists every song.
constexpr bool Lists(ScrollMusicKind page, Audio::MusicKind kind) {
  return page == ScrollMusicKind::All || static_cast<int>(page) == static_cast<int>(kind) + 1;
}

}  // namespace Ryzo::Scripts::UI::Home
