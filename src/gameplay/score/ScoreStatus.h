#pragma once

namespace Ryzo::Scripts::Gameplay::Score {

// The judgement of a landing; a miss has none, it ends the run instead.
enum class ScoreStatus { Perfect = 0, Great = 1, Cool = 2 };

}  // namespace Ryzo::Scripts::Gameplay::Score
