#pragma once
// VelTween: animates one property of mainTarget from `from` to `to` (forward) or back (reverse) on the
// main tween engine. A play request always replaces MainTween: a running pass is killed where it stands
// and the new one continues from the current value; an idle component first jumps to the pass's start
// value. Animating follows the start and completion steps only, so a kill leaves it as it was.
// The members (VelTweenAlpha, VelTweenColor, ...) say which property and how its tween is shaped.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/tween/VelTweenTypes.h"

namespace Vel_Package {

class VelTween : public engine::Component {
 public:
  GroupTween groupTween = GroupTween::Show;
  int tweenIndex = 0;  // order inside its group
  bool isActive = true;
  float duration = 0.5f;  // seconds of one pass
  engine::Ref<engine::RectTransform> mainTarget;
  bool isAutoPlay = false;  // play in `direction` whenever enabled
  Direction direction = Direction::Forward;
  bool enableBeforeForward = false;
  bool disableAfterReverse = false;  // once a reverse pass has completed
  bool sameStyleInReverse = true;    // reverse passes use styleForward and easeForward
  engine::tween::Ease easeForward = engine::tween::Ease::OutBack;
  Style styleForward = Style::Once;
  engine::tween::Ease easeReverse = engine::tween::Ease::InBack;
  Style styleReverse = Style::Once;
  engine::tween::LoopType loopStyle = engine::tween::LoopType::Yoyo;
  int loopCount = -1;  // passes there and back for LoopWithCount; negative loops endlessly
  DelayWhen delayWhen = DelayWhen::None;
  float delay = 0.0f;  // seconds before a pass starts
  EventWhen startEventWhen = EventWhen::None;
  EventWhen finishedEventWhen = EventWhen::None;
  engine::UIEvent<> onStart;
  engine::UIEvent<> onFinished;

  bool Animating() const { return _animating; }
  // The tween of the last play request (it may have ended since).
  const engine::tween::Tween& MainTween() const { return _mainTween; }

  // Authoring set-up: the target is the own rectangle, then the member's own set-up.
  void Reset();
  void SetMainTarget();
  void AddListenerToStart(std::function<void()> listener) { onStart.AddListener(std::move(listener)); }
  void AddListenerToEnd(std::function<void()> listener) { onFinished.AddListener(std::move(listener)); }

  virtual void LoadInReset() {}
  virtual void LoadInAwake() {}
  virtual void PlayForward();
  virtual void PlayReverse();
  virtual void Play(bool forward);
  // Ends MainTween; complete true first jumps to its end and runs its completion step (an endless tween
  // is only ended).
  virtual void Stop(bool complete);
  // `from` / `to` = the property's value on the own object now; nothing animates, nothing is raised.
  virtual void SetCurrentValueToStart() = 0;
  virtual void SetCurrentValueToEnd() = 0;
  // Applies `from` / `to` to the own object's property at once.
  virtual void SetStartToCurrentValue() = 0;
  virtual void SetEndToCurrentValue() = 0;

 protected:
  // The shape of one pass.
  struct Pass {
    bool forward = true;
    Style style = Style::Once;
    engine::tween::Ease ease = engine::tween::Ease::OutBack;
    bool incremental = false;  // onward by one more step instead of back (positions only)
  };

  void Awake() override;
  void OnEnable() override;

  Pass ForwardPass() const { return {.forward = true, .style = styleForward, .ease = easeForward}; }
  Pass ReversePass() const;
  // The shared steps of a play request: idle jump or kill, switch on, build, loops, events.
  void PlayPass(const Pass& pass);
  // Applies `from` (start true) or `to` to the target's property at once.
  virtual void ApplyAtOnce(bool start) = 0;
  // A tween of the target's property from its value when the delay ends to the pass's end value, over
  // `duration`; ease, delay, loops, owner and steps are added by PlayPass.
  virtual engine::tween::Tween BuildTween(const Pass& pass) = 0;

 private:
  void StartStep(bool forward);
  void CompletionStep(bool forward);

  bool _animating = false;
  engine::tween::Tween _mainTween;
};

}  // namespace Vel_Package
