#pragma once
// The frame summary that --stats prints at the end: frame-time percentiles (the GPU's work included when the
// window finishes its frames), draw calls, and the slowest frame after the first with the count of hitches.
#include <optional>
#include <vector>

#include "app/GameWindow.h"

namespace app {

// firstFrame: seconds from the process start to the first frame of the run, when there is one.
void PrintFrameStats(const std::vector<FrameRecord>& frames, std::optional<double> firstFrame = std::nullopt);

}  // namespace app
