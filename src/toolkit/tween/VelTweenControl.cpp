#include "toolkit/tween/VelTweenControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

namespace Vel_Package {

void VelTweenControl::Reset() {
  if (!mainTarget) mainTarget = &gameObject();
}

void VelTweenControl::Awake() {
  if (!listTween) {
    listTween.emplace();
    engine::Debug::Log("Không có tween nào trong danh sách.");
  }
  if (!mainTarget) mainTarget = &gameObject();
}

void VelTweenControl::PlayForward() { PlayGroup(true); }

void VelTweenControl::PlayReverse() { PlayGroup(false); }

void VelTweenControl::PlayGroup(bool forward) {
  if (!isActive || !listTween || listTween->empty()) return;
  // A group on a screen that was switched off before its own Awake has not filled mainTarget yet.
  if (!mainTarget) mainTarget = &gameObject();
  if (forward && enableBeforeForward) mainTarget->SetActive(true);

  engine::tween::Sequence previous = _allTweenSequence;
  engine::tween::Sequence sequence = engine::tween::TweenEngine::Main().CreateSequence();
  _allTweenSequence = sequence;
  for (const engine::Ref<VelTween>& ref : *listTween) {
    VelTween* member = ref.Get();
    if (!member) continue;
    const engine::tween::Tween before = member->MainTween();
    member->Play(forward);
    // A member that built nothing (inactive, unknown style) keeps an old tween that is not ours to nest.
    const engine::tween::Tween& built = member->MainTween();
    if (built != before && built.IsActive()) sequence.Insert(0.0f, built);
  }
  // The members have killed their old passes where they stood; the old sequence must not complete later.
  previous.Kill(false);

  _duration = sequence.Duration(true);
  sequence.SetDelay(AppliesTo(delayWhen, forward) ? delay : 0.0f).SetOwner(*this);
  sequence.OnStart([this, forward] { StartStep(forward); });
  sequence.OnComplete([this, forward] { CompletionStep(forward); });
}

void VelTweenControl::Stop(bool complete) { _allTweenSequence.Kill(complete); }

void VelTweenControl::AddTweenFromChildren() {
  ResetListTween();
  for (VelTween* tween : gameObject().GetComponentsInChildren<VelTween>(false))
    if (tween->groupTween == groupTween) listTween->emplace_back(tween);
  std::stable_sort(
      listTween->begin(), listTween->end(),
      [](const engine::Ref<VelTween>& a, const engine::Ref<VelTween>& b) { return a->tweenIndex < b->tweenIndex; });
}

void VelTweenControl::ResetListTween() {
  if (!listTween) listTween.emplace();
  listTween->clear();
}

void VelTweenControl::StartStep(bool forward) {
  if (AppliesTo(startEventWhen, forward)) onStart.Invoke();
  _animating = true;
}

void VelTweenControl::CompletionStep(bool forward) {
  if (AppliesTo(finishedEventWhen, forward)) onFinished.Invoke();
  _animating = false;
  if (!forward && disableAfterReverse && mainTarget) mainTarget->SetActive(false);
}

}  // namespace Vel_Package
