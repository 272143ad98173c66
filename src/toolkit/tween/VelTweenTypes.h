#pragma once
// The settings every tween component and tween group shares: loop style, play direction, in which
// directions events and delays apply, and which group collects a component.
namespace Vel_Package {

enum class Style { Once = 0, Loop = 1, LoopWithCount = 2 };
enum class Direction { Forward = 0, Reverse = 1 };
enum class EventWhen { None = 0, Forward = 1, Reverse = 2, Both = 3 };
enum class DelayWhen { None = 0, Forward = 1, Reverse = 2, Both = 3 };
enum class GroupTween { Show = 0, Hide = 1, Other = 2 };

// True when an event or delay set to `when` applies to a pass in that direction.
constexpr bool AppliesTo(EventWhen when, bool forward) {
  return when == EventWhen::Both || when == (forward ? EventWhen::Forward : EventWhen::Reverse);
}
constexpr bool AppliesTo(DelayWhen when, bool forward) {
  return when == DelayWhen::Both || when == (forward ? DelayWhen::Forward : DelayWhen::Reverse);
}

}  // namespace Vel_Package
