#pragma once
// UIHomeBackground: one animated background per genre page (cross-faded by their tweens) and a particle
// effect drawn inside the UI.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "toolkit/tween/VelTween.h"
#include "ui/home/UIHomeChild.h"

namespace Ryzo::Scripts::UI::Home {

class UIHomeBackground : public UIHomeChild {
 public:
  std::vector<engine::Ref<Vel_Package::VelTween>> backgroundTweens;  // one per genre page
  engine::Ref<engine::ParticleSystem> backgroundParticle;
  int startKindMusicIndex = 0;

  const std::vector<engine::Ref<Vel_Package::VelTween>>& BackgroundTweens() const { return backgroundTweens; }
  engine::ParticleSystem* BackgroundParticle() const { return backgroundParticle.Get(); }
  int StartKindMusicIndex() const { return startKindMusicIndex; }
  int CurrentKindMusicIndex() const { return _currentKindMusicIndex; }

  void Initialize();
  void ChangeBackground(int nextKindMusicIndex);
  void SetPlayParticle(bool play);

 private:
  int _currentKindMusicIndex = 0;
};

}  // namespace Ryzo::Scripts::UI::Home
