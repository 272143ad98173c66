#pragma once
// "Gameplay Scene": loaded on top of the menu for each run. It holds the gameplay controller with one
// arena template per theme; the controller builds the arena of the selected song when the scene starts.
#include <string_view>

namespace Ryzo::Scripts::Scenes {

inline constexpr std::string_view kGameplayScene = "Gameplay Scene";

// Registers the scene's builder with the scene manager (once per process; later calls do nothing).
void RegisterGameplayScene();

}  // namespace Ryzo::Scripts::Scenes
