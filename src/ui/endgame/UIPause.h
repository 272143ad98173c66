#pragma once
// UIPause: the pause card of a run, over the run's screen (Escape, or the window losing focus). The run
// stands still behind it (game time, music, steering); resume counts 3-2-1 on the run's beat before the
// music goes on, so the player is back in time with the next tile; home leaves the run.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::Gameplay::Main {
class HopController;
}

namespace Ryzo::Scripts::UI::Endgame {

class UIPause : public Vel_Package::VelBaseUI {
 public:
  static constexpr int kCountFrom = 3;
  static constexpr float kFallbackBeat = 0.5f;  // seconds a count lasts when the run has no tempo

  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> homeButton;
  engine::Ref<engine::SceneObject> choices;  // the two buttons, hidden while counting in
  engine::Ref<engine::Text> countText;

  void Initialize() override;
  void Show() override;
  void Hide() override;

  // Holds the playing run and shows the card over the run's screen; false when no run is playing.
  static bool PauseRun();
  void OnResumeButtonClick();
  void OnHomeButtonClick();
  bool IsCounting() const { return _counting; }

  // Watchers of the game: the run held, and the run going on again after the count.
  static engine::UIEvent<>& Paused();
  static engine::UIEvent<>& Resumed();

 protected:
  void Update() override;

 private:
  void Hold(Gameplay::Main::HopController& run);
  void Release();
  engine::Routine CountIn(float beat);

  bool _holding = false;
  bool _counting = false;
  bool _musicWasPlaying = false;
  bool _leavingRun = false;  // home: the held run is unloaded, not resumed
  float _timeScale = 1.0f;
  std::vector<engine::Ref<engine::Component>> _steering;
};

}  // namespace Ryzo::Scripts::UI::Endgame
