/*
 * Wires the two buttons and runs the question's show and hide through the base screen's templates;
 * both answers act only while CanClick() holds, so a press at another time is dropped.
 */
#include "ui/home/UIQuit.h"

#include "engine/core/Application.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI::Home {

void UIQuit::Initialize() {
  if (quitButton) quitButton->onClick.AddListener(*this, [this] { OnQuitButtonClick(); });
  if (stayButton) stayButton->onClick.AddListener(*this, [this] { OnStayButtonClick(); });
}

void UIQuit::Show() {
  CheckShowTemplate();
  ShowTemplate();
}

void UIQuit::Hide() {
  CheckHideTemplate();
  HideTemplate();
}

void UIQuit::OnQuitButtonClick() {
  if (!CanClick()) return;
  // Without a current application the press does nothing.
  if (auto* app = engine::Application::Current()) app->Quit();
}

void UIQuit::OnStayButtonClick() {
  if (CanClick()) Vel_Package::VelBaseUIController::PopScreen(true, false);
}

}  // namespace Ryzo::Scripts::UI::Home
