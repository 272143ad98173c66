/*
 * Starts the managed screens and moves between them through a stack. Initialization prepares every
 * screen before the starting one is shown; afterwards a push hides the old top and shows the new
 * one, and a pop does the reverse, each step subject to its flags. The static operations do
 * nothing when there is no instance.
 */
#include "toolkit/ui/VelBaseUIController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Vel_Package {

void VelBaseUIController::SetEventSystemValue(bool value) {
  VelBaseUIController* controller = Instance();
  if (controller && controller->eventSystem) controller->eventSystem->SetEnabled(value);
}

void VelBaseUIController::LoadInAwake() {
  // This hook and Start test the same setting, so only one of them loads. Initialize is virtual,
  // so a derived controller's own version runs.
  if (loadInAction == LoadIn::Awake) Initialize();
}

void VelBaseUIController::Start() {
  if (loadInAction == LoadIn::Start) Initialize();
}

void VelBaseUIController::Initialize() {
  InitializeScreens();
  if (VelBaseUI* starting = startingScreen.Get()) {
    uiStack.emplace_back(starting);
    starting->Show();
  }
}

void VelBaseUIController::InitializeScreens() {
  for (const engine::Ref<VelBaseUI>& ref : uiScreens) {
    VelBaseUI* screen = ref.Get();
    if (!screen) continue;
    screen->gameObject().SetActive(true);
    screen->Initialize();
    screen->gameObject().SetActive(false);
  }
}

void VelBaseUIController::GetAllScreenInChildren() {
  uiScreens.clear();
  for (VelBaseUI* screen : gameObject().GetComponentsInChildren<VelBaseUI>(false)) uiScreens.emplace_back(screen);
}

VelBaseUI* VelBaseUIController::FindScreen(bool (*matches)(VelBaseUI&)) const {
  // List order decides when several screens match, and entries whose screen is gone are skipped.
  for (const engine::Ref<VelBaseUI>& ref : uiScreens)
    if (VelBaseUI* screen = ref.Get(); screen && matches(*screen)) return screen;
  return nullptr;
}

void VelBaseUIController::Push(VelBaseUI* screen, bool showPushScreen, bool hideCurrentScreen) {
  if (!screen) {
    engine::Debug::LogWarning("PushScreen: no managed screen of that class.");
    return;
  }
  // A double tap must not stack the same screen twice: popping it would then land on itself.
  if (std::find(uiStack.begin(), uiStack.end(), engine::Ref<VelBaseUI>(screen)) != uiStack.end()) {
    engine::Debug::LogWarning("PushScreen: " + screen->ScreenName() + " is already on the stack.");
    return;
  }
  if (VelBaseUI* current = Top(); current && hideCurrentScreen) current->Hide();
  // Show runs before the screen joins the stack, so a ScreenShown listener still finds the
  // previous screen on top.
  if (showPushScreen) screen->Show();
  uiStack.emplace_back(screen);
}

void VelBaseUIController::PopScreen(bool hideCurrentScreen, bool showNewCurrentScreen) {
  VelBaseUIController* controller = Instance();
  if (!controller || controller->uiStack.size() < 2) return;
  // Copied, because a reference to back() would dangle after pop_back.
  engine::Ref<VelBaseUI> popped = controller->uiStack.back();
  controller->uiStack.pop_back();
  // The stack has already shrunk here, so code reached from Hide sees the new top.
  if (VelBaseUI* screen = popped.Get(); screen && hideCurrentScreen) screen->Hide();
  if (VelBaseUI* current = controller->Top(); current && showNewCurrentScreen) current->Show();
}

void VelBaseUIController::PopAllScreen() {
  VelBaseUIController* controller = Instance();
  if (!controller) return;
  // With four screens the loop runs for n = 4 and 3, leaving two; the last call pops one more and
  // shows the bottom. With only one screen nothing happens, not even a Show.
  for (std::size_t n = controller->uiStack.size(); n > 2; --n) PopScreen(true, false);
  PopScreen(true, true);
}

}  // namespace Vel_Package
