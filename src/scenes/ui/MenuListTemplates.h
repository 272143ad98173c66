#pragma once
// The looks of the menu's other screens: the settings overlay and its audio calibration, the achievements
// and rewards lists and the question before quitting.
#include "engine/core/Transform.h"
#include "ui/achievement/UIAchievement.h"
#include "ui/home/UIQuit.h"
#include "ui/reward/UIReward.h"
#include "ui/setting/UICalibration.h"
#include "ui/setting/UISetting.h"

namespace Ryzo::Scripts::Scenes {

UI::Setting::UISetting& BuildSettingScreen(engine::Transform& canvas, int theme);
// Tapping along with a click track to measure the audio offset, opened from the settings.
UI::Setting::UICalibration& BuildCalibrationScreen(engine::Transform& canvas, int theme);
UI::Achievement::UIAchievement& BuildAchievementScreen(engine::Transform& canvas, int theme);
UI::Reward::UIReward& BuildRewardScreen(engine::Transform& canvas, int theme);
// The question Escape asks on the home screen before the game closes.
UI::Home::UIQuit& BuildQuitScreen(engine::Transform& canvas, int theme);

}  // namespace Ryzo::Scripts::Scenes
