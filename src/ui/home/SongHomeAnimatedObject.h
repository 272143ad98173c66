#pragma once
// SongHomeAnimatedObject: a row's entry and exit animation; its labels scroll only while it is on.
#include "engine/core/Ref.h"
#include "toolkit/tween/VelTween.h"

namespace Ryzo::Scripts::UI::Home {

class SongHome;

class SongHomeAnimatedObject : public engine::Component {
 public:
  engine::Ref<Vel_Package::VelTween> tweenAnim;

  // The SongHome among the ancestors, looked up on first use and remembered.
  SongHome* Main();
  void ShowTweenAnim(float delayTime);
  void HideTweenAnim(float delayTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<SongHome> _main;
};

}  // namespace Ryzo::Scripts::UI::Home
