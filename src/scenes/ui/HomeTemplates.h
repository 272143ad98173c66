#pragma once
// The look of the home screen: the top bar, the genre tabs over their pages of song rows, the backgrounds.
#include "engine/core/Transform.h"
#include "ui/home/UIHome.h"

namespace Ryzo::Scripts::Scenes {

UI::Home::UIHome& BuildHomeScreen(engine::Transform& canvas, int theme);

}  // namespace Ryzo::Scripts::Scenes
