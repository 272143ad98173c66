#pragma once
// The run's timeline: instant actions that run once when the run clock reaches them, and tween actions
// that feed a value over a span of the clock. Both lists stay in ascending time, equal times in the order
// they were added. The frame step runs in every game state; while the music stands the clock stands, so
// nothing new falls due. What lies in the past when a revived run starts runs at once.
//
// Records are shared handles: a caller keeps one only to delete it again, and a handle kept after its
// record ran can never delete a different record.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "gameplay/actions/HopAction.h"
#include "gameplay/actions/HopTweenAction.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Actions {

class HopActionController : public Main::HopChild {
 public:
  // Seconds ahead of the clock past which the frame step stops looking.
  static constexpr float LookAhead = 3;

  const std::vector<std::shared_ptr<HopAction>>& HopActions() const { return _hopActions; }
  const std::vector<std::shared_ptr<HopTweenAction>>& HopTweenActions() const { return _hopTweenActions; }

  // May be called from inside a running action: the record joins the list at once and runs when due,
  // at the latest in the next frame step.
  std::shared_ptr<HopAction> AddHopAction(float timestamp, std::function<void()> action);
  std::shared_ptr<HopTweenAction> AddHopTweenAction(float timestamp, float duration, HopTweenAction::Pair range,
                                                    std::function<void(float)> action,
                                                    std::optional<engine::AnimationCurve> curve = std::nullopt);
  // Nothing happens for a record that already ran or was never added.
  void DeleteAction(const std::shared_ptr<HopAction>& action);
  void DeleteTweenAction(const std::shared_ptr<HopTweenAction>& tweenAction);

  // One frame of the timeline at run time t.
  void Step(float t);

 protected:
  void Update() override;

 private:
  std::vector<std::shared_ptr<HopAction>> _hopActions;
  std::vector<std::shared_ptr<HopTweenAction>> _hopTweenActions;
  std::vector<std::shared_ptr<HopAction>> _dueActions;          // taken out for the running step
  std::vector<std::shared_ptr<HopTweenAction>> _startedTweens;  // the running step's walk
};

}  // namespace Ryzo::Scripts::Gameplay::Actions
