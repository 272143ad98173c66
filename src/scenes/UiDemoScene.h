#pragma once
// "UI Demo Scene": a small sampler of the screen toolkit, for checking it by eye and by script
// (`pulsehop ui-demo`). A canvas with a screen controller and three screens:
//   UIDemoHome     the bottom screen, fitted to the safe area: a top bar with pageButton ("Open Page")
//                  and overlayButton ("Open Overlay"), and soundToggle ("Sound") below them;
//   UIDemoPage     a full screen pushed over it (the home screen hides), with backButton ("Back");
//   UIDemoOverlay  a dimmed dialog pushed without hiding the home screen, with closeButton ("Close").
// Each screen ignores clicks for half a second after it is shown, as every screen of the game does.
#include <string_view>

namespace Ryzo::Scripts::Scenes {

inline constexpr std::string_view kUiDemoScene = "UI Demo Scene";

// Registers the scene's builder with the running application's scene manager.
void RegisterUiDemoScene();

}  // namespace Ryzo::Scripts::Scenes
