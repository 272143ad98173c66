#pragma once
// VelScrollGlide: the glide of a centring list to a chosen element. While it runs the UI takes no input
// (VelBaseUIController::SetEventSystemValue), so no button reacts to a tap on a moving list. Starting a
// new glide replaces the running one, which then never reports its end; input comes back when the last
// glide completes, or dies in any other way (killed, its owner destroyed).
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Vel_Package {

class VelScrollGlide {
 public:
  // Glides from `from` to `to` in `seconds` with the tween engine's default easing, handing each value to
  // setter. The tween belongs to owner: it stops when owner is destroyed and never calls setter after.
  // onEnd runs once when the glide completes or dies unfinished, possibly after owner is gone.
  void Start(const engine::Object& owner, float from, float to, float seconds, std::function<void(float)> setter,
             std::function<void()> onEnd);
  bool IsRunning() const { return _tween.IsActive(); }

 private:
  engine::tween::Tween _tween;
  // Set while a glide holds the UI's input off; shared with the glides' callbacks, which may outlive this.
  std::shared_ptr<bool> _inputBlocked = std::make_shared<bool>(false);
};

}  // namespace Vel_Package
