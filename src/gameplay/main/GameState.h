#pragma once

namespace Ryzo::Scripts::Gameplay::Main {

// Ready: arena built, waiting for the first touch. End is final for a run.
enum class GameState { Ready = 0, Playing = 1, End = 2 };

}  // namespace Ryzo::Scripts::Gameplay::Main
