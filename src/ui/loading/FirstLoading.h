#pragma once
// FirstLoading: the splash of the start scene. It preloads the selected song's preview, loads the menu
// after delayLoadMenu seconds and goes away once the menu is in place. On the very first launch the menu
// opens straight onto the loading screen with the selected song (the menu's first-play screens), so the
// first run is made playable by the loading screen's own steps, with its bar, and starts after it.
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::UI::Loading {

class FirstLoading : public Vel_Package::VelBaseUI {
 public:
  float delayLoadMenu = 1.0f;  // seconds between the splash's start and the menu load

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void InitializeCurrentSongPlaying();
  void LoadMenu();
  void LoadGameplayWhenFirstPlay();

 protected:
  void Start() override;

 private:
  engine::Routine LoadMenuAfterDelay();
};

}  // namespace Ryzo::Scripts::UI::Loading
