#pragma once
// Every symbol beyond printable ASCII that the menus draw (record, star, diamond, gear, note, arrow, the
// angle quotes of back and next). The start scene puts them into the font atlases while the splash shows:
// added one by one at the home screen's first frame, each would rebuild and upload the atlas again, a
// stall of seconds on a software renderer.
#include <string_view>

namespace Ryzo::Scripts::Scenes::UIKit {

inline constexpr std::string_view kSymbols = "\u25CF\u2605\u25C6\u2699\u266B\u2B07\u2039\u203A";

}  // namespace Ryzo::Scripts::Scenes::UIKit
