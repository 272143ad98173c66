#pragma once
// "Menu Scene": the screens of the game on one canvas under the screen controller, the home screen at the
// bottom of the stack. Loaded alone after the splash; every run's scene is loaded on top of it.
namespace Ryzo::Scripts::Scenes {

// Registers the scene's builder with the scene manager (once per process; later calls do nothing).
void RegisterMenuScene();

}  // namespace Ryzo::Scripts::Scenes
