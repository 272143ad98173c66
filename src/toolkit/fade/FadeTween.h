#pragma once
// The fade every colour layer uses: a linear value tween in game time, bound to the component that runs
// it so it ends with it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Vel_Package {

// Feeds from .. to over seconds to step, linearly, on the main tween engine; onComplete when it ends.
engine::tween::Tween FadeTween(engine::Component& owner, float from, float to, float seconds,
                               std::function<void(float)> step, std::function<void()> onComplete = {});

// Plays a running tween to its end at once (its end step included) and forgets it. A layer finishes its
// fade this way before starting another, so an old fade's end step cannot undo the new one.
void CompleteAndClear(engine::tween::Tween& tween);

}  // namespace Vel_Package
