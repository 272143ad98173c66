/*
 * Keeps a tab's two pictures in step with its toggle; setFirstActive must be set before
 * Initialize, which uses it up.
 */
#include "ui/home/KindButton.h"

namespace Ryzo::Scripts::UI::Home {

void KindButton::Reset() {
  thisToggle = GetComponent<engine::Toggle>();
  setFirstActive = false;
  indexPage = -1;
}

void KindButton::Initialize() {
  if (!thisToggle) return;
  thisToggle->onValueChanged.AddListener(*this, [this](bool on) { SetSelected(on); });
  thisToggle->SetIsOn(setFirstActive);
  // Called directly as well, so the pictures are right even if the toggle reports no change.
  SetSelected(setFirstActive);
  setFirstActive = false;
}

void KindButton::SetSelected(bool selected) {
  if (noneSelectedImage) noneSelectedImage->SetActive(!selected);
  if (selectedImage) selectedImage->SetActive(selected);
}

void KindButton::SetOnClick(std::function<void(bool)> callback) {
  if (thisToggle) thisToggle->onValueChanged.AddListener(*this, std::move(callback));
}

}  // namespace Ryzo::Scripts::UI::Home
