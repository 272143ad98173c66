#pragma once
// Notices of screens opening and closing, for whatever watches the game as a whole (the script driver's
// trace). VelBaseUI's show and hide templates raise them with the screen's class name ("UIHome").
#include <string_view>

#include "engine/ui/UIEvent.h"

namespace Vel_Package {

engine::UIEvent<std::string_view>& ScreenShown();
engine::UIEvent<std::string_view>& ScreenHidden();

}  // namespace Vel_Package
