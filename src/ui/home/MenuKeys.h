#pragma once
// MenuKeys: a desktop player's keys and wheel in the menu. On the home screen the arrows move the
// selected row (up, down) and the genre page (left, right), Enter plays the selected song and the wheel
// moves the selection over the song list; Escape closes the screen on top, and on the home screen asks
// before quitting. Screens that are not the menu's own (the loading screen, a run's) keep their keys.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ryzo::Scripts::UI::Home {

class UIHome;

class MenuKeys : public engine::Component {
 public:
  engine::Ref<UIHome> home;

 protected:
  void Update() override;

 private:
  void OnEscape();
  void OnHomeKeys();
};

}  // namespace Ryzo::Scripts::UI::Home
