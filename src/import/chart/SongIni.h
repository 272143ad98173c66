#pragma once
// The [song] section of a chart folder's song.ini: names and the chart's delay against the audio. Read
// leniently, as people write these by hand: keys in any case, spaces around keys and values, comments,
// a byte-order mark, Windows line ends.
#include <string>
#include <string_view>

namespace Ryzo::Scripts::Import {

struct SongIni {
  std::string title;        // "name", or "title" when there is no name; empty when neither is given
  std::string artist;       // empty when not given
  double delaySeconds = 0;  // song.ini gives milliseconds; an unreadable value counts as none

  static SongIni Parse(std::string_view text);
};

}  // namespace Ryzo::Scripts::Import
