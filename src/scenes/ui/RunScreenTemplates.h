#pragma once
// The looks of the screens that frame a run's end: the revive offer, the end card with its song cards
// and stars, the rating prompt and the pause card.
#include "engine/core/Transform.h"
#include "ui/endgame/UIEndgame.h"
#include "ui/endgame/UIPause.h"
#include "ui/endgame/UIRevive.h"
#include "ui/rate/UIRate.h"

namespace Ryzo::Scripts::Scenes {

// Screens under the menu's canvas, in the palette of the theme.
UI::Endgame::UIRevive& BuildReviveScreen(engine::Transform& canvas, int theme);
UI::Endgame::UIEndgame& BuildEndgameScreen(engine::Transform& canvas, int theme);
UI::Rate::UIRate& BuildRateScreen(engine::Transform& canvas, int theme);
UI::Endgame::UIPause& BuildPauseScreen(engine::Transform& canvas, int theme);

}  // namespace Ryzo::Scripts::Scenes
