#pragma once
// VelTweenControl: plays a list of VelTweens together, in parallel inside one sequence, as a group (a
// screen's show or hide). A new play request kills the group's previous sequence once the members have
// taken over their values, so a stale pass can never raise its completion (and switch mainTarget off)
// after a newer one began.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/tween/VelTween.h"
#include "toolkit/tween/VelTweenTypes.h"

namespace Vel_Package {

class VelTweenControl : public engine::Component {
 public:
  GroupTween groupTween = GroupTween::Show;  // the members AddTweenFromChildren collects
  bool isActive = true;
  engine::Ref<engine::SceneObject> mainTarget;  // own object when empty
  bool enableBeforeForward = true;
  bool disableAfterReverse = true;
  DelayWhen delayWhen = DelayWhen::None;
  float delay = 0.0f;  // seconds, on top of each member's own delay
  // Empty optional: never set (logged at creation, then treated as empty).
  std::optional<std::vector<engine::Ref<VelTween>>> listTween;
  EventWhen startEventWhen = EventWhen::None;
  EventWhen finishedEventWhen = EventWhen::None;
  engine::UIEvent<> onStart;
  engine::UIEvent<> onFinished;

  bool Animating() const { return _animating; }
  // Seconds of the last group played, loops and delays of the members included (infinite when endless).
  float Duration() const { return _duration; }
  const engine::tween::Sequence& AllTweenSequence() const { return _allTweenSequence; }

  void PlayForward();
  void PlayReverse();
  // Ends the running group; complete true first plays it to its end.
  void Stop(bool complete);
  // Authoring: every active member of this group on this object and below, by tweenIndex.
  void AddTweenFromChildren();
  void ResetListTween();
  // Authoring set-up: mainTarget defaults to the own object.
  void Reset();

 protected:
  void Awake() override;

 private:
  void PlayGroup(bool forward);
  void StartStep(bool forward);
  void CompletionStep(bool forward);

  bool _animating = false;
  float _duration = 0.0f;
  engine::tween::Sequence _allTweenSequence;
};

}  // namespace Vel_Package
