#pragma once
// The onsets aubio's stock command-line detector finds with its defaults: the "default" method, a
// 512-sample window, a 256-sample hop, at the audio's own rate, on the channels averaged to mono.
#include <vector>

#include "import/chart/ChartFolder.h"

namespace Ryzo::Scripts::Import {

// Onset times in seconds, in order.
std::vector<double> StockOnsets(const MixedStems& audio);

}  // namespace Ryzo::Scripts::Import
