#pragma once
// UIGameplay: the run's screen. A hint panel with an animated hand covers the play area until the run
// starts (it lets touches through to the play area), then only the running score stays. It opens the
// revive offer after a fall, the end card after a finished song and the pause card on Escape or focus loss.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "toolkit/tween/VelTween.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::UI::Endgame {

class UIGameplay : public Vel_Package::VelBaseUI {
 public:
  engine::Ref<engine::SceneObject> hidePanel;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<Vel_Package::VelTween> tweenHand;

  engine::SceneObject* HidePanel() const { return hidePanel.Get(); }
  engine::Text* ScoreText() const { return scoreText.Get(); }
  Vel_Package::VelTween* TweenHand() const { return tweenHand.Get(); }

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void OnStartGameplay();
  void OnUpdateScore();
  void OnRevive();
  void OnEnd();

 protected:
  // Escape, or the window losing focus, pauses a playing run (the pause card).
  void Update() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Ryzo::Scripts::UI::Endgame
