/*
 * Turns key presses and the wheel into calls on whichever menu screen is on top. Update handles
 * Escape first and then asks again whether the home screen is on top before it reads the home
 * keys. Nothing is stored between frames, so the screen stack alone decides what a key does.
 */
#include "ui/home/MenuKeys.h"

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/achievement/UIAchievement.h"
#include "ui/home/UIHome.h"
#include "ui/home/UIHomeBottom.h"
#include "ui/home/UIQuit.h"
#include "ui/reward/UIReward.h"
#include "ui/setting/UICalibration.h"
#include "ui/setting/UISetting.h"

namespace Ryzo::Scripts::UI::Home {

namespace {
using engine::Input;
using Vel_Package::VelBaseUIController;
namespace Key = engine::KeyCode;

// Joins the test and the lookup: a null result means the screen is not on top, which lets OnEscape
// use the pointer as its condition.
template <class Screen>
Screen* OnTop() {
  return VelBaseUIController::IsScreenInTopStack<Screen>() ? VelBaseUIController::GetScreen<Screen>() : nullptr;
}
}  // namespace

void MenuKeys::Update() {
  if (Input::GetKeyDown(Key::Escape)) OnEscape();
  if (OnTop<UIHome>()) OnHomeKeys();
}

// Closing goes through the screen's own button handler, so the key does just what a tap would. On
// the quit screen Escape means stay. With any other screen on top nothing happens.
void MenuKeys::OnEscape() {
  if (OnTop<UIHome>()) {
    VelBaseUIController::PushScreen<UIQuit>(true, false);
  } else if (auto* quit = OnTop<UIQuit>()) {
    quit->OnStayButtonClick();
  } else if (auto* calibration = OnTop<Setting::UICalibration>()) {
    calibration->OnCancelButtonClick();
  } else if (auto* setting = OnTop<Setting::UISetting>()) {
    setting->OnBackButtonClick();
  } else if (auto* achievement = OnTop<Achievement::UIAchievement>()) {
    achievement->OnBackButtonClick();
  } else if (auto* reward = OnTop<Reward::UIReward>()) {
    reward->OnBackButtonClick();
  }
}

// Without a home screen or its bottom part the keys are ignored. The wheel moves one row per frame
// by its sign alone: a scroll of 3 notches still gives -1.
void MenuKeys::OnHomeKeys() {
  UIHomeBottom* bottom = home ? home->UIHomeBottom() : nullptr;
  if (!bottom) return;
  if (Input::GetKeyDown(Key::Up)) bottom->MoveSelection(-1);
  if (Input::GetKeyDown(Key::Down)) bottom->MoveSelection(+1);
  if (Input::GetKeyDown(Key::Left)) bottom->MovePage(-1);
  if (Input::GetKeyDown(Key::Right)) bottom->MovePage(+1);
  if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter)) bottom->PlaySelected();
  // A notch away from the player shows the songs above, as a phone's list follows the finger.
  if (const float notches = Input::mouseScrollDelta().y;
      notches != 0.0f && bottom->IsOverSongList(glm::vec2(Input::mousePosition())))
    bottom->MoveSelection(notches > 0 ? -1 : +1);
}

}  // namespace Ryzo::Scripts::UI::Home
