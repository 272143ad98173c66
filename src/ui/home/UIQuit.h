#pragma once
// UIQuit: the question Escape asks on the home screen before the game closes. It lies over the home
// screen; Quit ends the application, Stay (or Escape again) closes the question.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::UI::Home {

class UIQuit : public Vel_Package::VelBaseUI {
 public:
  engine::Ref<engine::Button> quitButton;
  engine::Ref<engine::Button> stayButton;

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void OnQuitButtonClick();
  void OnStayButtonClick();
};

}  // namespace Ryzo::Scripts::UI::Home
