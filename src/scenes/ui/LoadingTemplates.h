#pragma once
// The looks of the splash, the loading screen and the run's screen: what an editor would author for them.
#include "engine/core/Transform.h"
#include "ui/endgame/UIGameplay.h"
#include "ui/loading/FirstLoading.h"
#include "ui/loading/UILoading.h"

namespace Ryzo::Scripts::Scenes {

// The splash on a canvas of its own, above everything the menu draws.
UI::Loading::FirstLoading& BuildFirstLoading();
// Screens under the menu's canvas.
UI::Loading::UILoading& BuildLoadingScreen(engine::Transform& canvas, int theme);
UI::Endgame::UIGameplay& BuildGameplayScreen(engine::Transform& canvas, int theme);

}  // namespace Ryzo::Scripts::Scenes
