#include "ui/UIController.h"

#include "manager/GamePref.h"

namespace Ryzo::Scripts::UI {

void UIController::Initialize() {
  InitializeScreens();
  Vel_Package::VelBaseUI* starting = startingScreen.Get();
  if (!starting) return;
  uiStack.emplace_back(starting);
  Vel_Package::VelBaseUI* shown = starting;
  // Without first-play screens the first play opens on the starting screen rather than on nothing.
  if (Manager::GamePref::FirstPlay() && !firstPlayScreens.empty()) {
    for (const engine::Ref<Vel_Package::VelBaseUI>& screen : firstPlayScreens)
      if (screen) uiStack.push_back(screen);
    shown = uiStack.back().Get();
  }
  shown->Show();
}

}  // namespace Ryzo::Scripts::UI
