#pragma once
// StarEndgame: one of the end card's three stars. It appears through its tween group after a delay and,
// once in, shakes and bursts into its particles.
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/tween/VelTweenControl.h"

namespace Ryzo::Scripts::UI::Endgame {

class StarEndgame : public engine::Component {
 public:
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr float kShakeStrength = 0.25f;  // scale units

  engine::Ref<Vel_Package::VelTweenControl> tweenControl;
  engine::Ref<engine::ParticleSystem> starParticle;

  void Initialize();
  // delay: seconds before the star starts to appear.
  void PlayShowAnimation(float delay);
  void PlayHideAnimation();
  void ShakeStar();

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace Ryzo::Scripts::UI::Endgame
