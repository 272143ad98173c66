/*
 * Turns a play request into a tween through PlayPass, which both directions share and which relies
 * on the derived class to apply values and build the tween. Callbacks on that tween raise the
 * events, track the animating flag and switch the target off after a reverse pass.
 */
#include "toolkit/tween/VelTween.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace Vel_Package {

void VelTween::Reset() {
  // Must come first: a derived LoadInReset may read mainTarget without checking it.
  SetMainTarget();
  LoadInReset();
}

void VelTween::SetMainTarget() { mainTarget = &engine::RequireRectTransform(*this); }

void VelTween::Awake() {
  // Objects built in code may skip the authoring reset; they still animate themselves by default.
  if (!mainTarget) SetMainTarget();
  LoadInAwake();
}

void VelTween::OnEnable() {
  if (!isActive || !isAutoPlay) return;
  if (direction == Direction::Forward)
    PlayForward();
  else
    PlayReverse();
}

void VelTween::PlayForward() { PlayPass(ForwardPass()); }

void VelTween::PlayReverse() { PlayPass(ReversePass()); }

void VelTween::Play(bool forward) {
  if (forward)
    PlayForward();
  else
    PlayReverse();
}

void VelTween::Stop(bool complete) { _mainTween.Kill(complete); }

VelTween::Pass VelTween::ReversePass() const {
  if (sameStyleInReverse) return {.forward = false, .style = styleForward, .ease = easeForward};
  return {.forward = false, .style = styleReverse, .ease = easeReverse};
}

void VelTween::PlayPass(const Pass& pass) {
  if (!isActive) return;
  if (!mainTarget) SetMainTarget();
  if (!_mainTween.IsActive())
    ApplyAtOnce(pass.forward);
  else if (!_mainTween.IsComplete())
    _mainTween.Kill(false);
  if (pass.forward && enableBeforeForward && mainTarget) mainTarget->gameObject().SetActive(true);

  // An incremental pass runs a single time, whatever loop style is set.
  const Style style = pass.incremental ? Style::Once : pass.style;
  // An unknown style leaves _mainTween as it was, which lets VelTweenControl tell that nothing new
  // was built.
  if (style != Style::Once && style != Style::Loop && style != Style::LoopWithCount) return;

  engine::tween::Tween tween = BuildTween(pass);
  tween.SetEase(pass.ease).SetDelay(AppliesTo(delayWhen, pass.forward) ? delay : 0.0f).SetOwner(*this);
  if (style == Style::Loop) tween.SetLoops(-1, loopStyle);
  // Each there-and-back takes two engine loops, so a loopCount of 3 becomes 6.
  if (style == Style::LoopWithCount) tween.SetLoops(loopCount < 0 ? -1 : 2 * loopCount, loopStyle);
  const bool forward = pass.forward;
  tween.OnStart([this, forward] { StartStep(forward); });
  if (style != Style::Loop) tween.OnComplete([this, forward] { CompletionStep(forward); });
  _mainTween = tween;
}

void VelTween::StartStep(bool forward) {
  if (AppliesTo(startEventWhen, forward)) onStart.Invoke();
  _animating = true;
}

void VelTween::CompletionStep(bool forward) {
  // Listeners run before the flag is cleared, so they still read Animating() as true, and before
  // the target is switched off.
  if (AppliesTo(finishedEventWhen, forward)) onFinished.Invoke();
  _animating = false;
  if (!forward && disableAfterReverse && mainTarget) mainTarget->gameObject().SetActive(false);
}

}  // namespace Vel_Package
