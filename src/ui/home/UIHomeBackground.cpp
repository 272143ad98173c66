/*
 * Cross-fades the genre backgrounds: the outgoing tween plays in reverse while the incoming one
 * plays forward, and _currentKindMusicIndex remembers which to fade out next. An index outside the
 * list is skipped but still stored.
 */
#include "ui/home/UIHomeBackground.h"

namespace Ryzo::Scripts::UI::Home {

namespace {
Vel_Package::VelTween* At(const std::vector<engine::Ref<Vel_Package::VelTween>>& tweens, int index) {
  return index >= 0 && index < static_cast<int>(tweens.size()) ? tweens[static_cast<std::size_t>(index)].Get()
                                                               : nullptr;
}
}  // namespace

void UIHomeBackground::Initialize() {
  for (const auto& tween : backgroundTweens)
    if (tween) tween->gameObject().SetActive(false);
  if (auto* start = At(backgroundTweens, startKindMusicIndex)) start->gameObject().SetActive(true);
  _currentKindMusicIndex = startKindMusicIndex;
}

// Given the current index, this would reverse and replay the same tween;
// UIHomeBottom::OnPageChanged returns early for that page.
void UIHomeBackground::ChangeBackground(int nextKindMusicIndex) {
  if (auto* current = At(backgroundTweens, _currentKindMusicIndex)) current->PlayReverse();
  if (auto* next = At(backgroundTweens, nextKindMusicIndex)) next->PlayForward();
  _currentKindMusicIndex = nextKindMusicIndex;
}

void UIHomeBackground::SetPlayParticle(bool play) {
  if (!backgroundParticle) return;
  if (play)
    backgroundParticle->Play();
  else
    backgroundParticle->Stop();
}

}  // namespace Ryzo::Scripts::UI::Home
