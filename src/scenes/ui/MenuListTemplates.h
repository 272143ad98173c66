#pragma once
// The looks of the menu's other screens: the settings overlay and the achievements and rewards lists.
#include "engine/core/Transform.h"
#include "ui/achievement/UIAchievement.h"
#include "ui/reward/UIReward.h"
#include "ui/setting/UISetting.h"

namespace Ryzo::Scripts::Scenes {

UI::Setting::UISetting& BuildSettingScreen(engine::Transform& canvas, int theme);
UI::Achievement::UIAchievement& BuildAchievementScreen(engine::Transform& canvas, int theme);
UI::Reward::UIReward& BuildRewardScreen(engine::Transform& canvas, int theme);

}  // namespace Ryzo::Scripts::Scenes
