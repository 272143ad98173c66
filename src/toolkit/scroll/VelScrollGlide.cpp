#include "toolkit/scroll/VelScrollGlide.h"

#include <utility>

#include "engine/tween/TweenEngine.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Vel_Package {

void VelScrollGlide::Start(const engine::Object& owner, float from, float to, float seconds,
                           std::function<void(float)> setter, std::function<void()> onEnd) {
  // The newer glide takes the input block over: a notice from the old one would let a tap through.
  _tween.OnKill(nullptr);
  _tween.Kill();
  const std::shared_ptr<bool> blocked = _inputBlocked;
  auto end = std::make_shared<std::function<void()>>(std::move(onEnd));
  const auto finish = [blocked, end] {
    if (*end) (*end)();
    if (!*blocked) return;
    *blocked = false;
    VelBaseUIController::SetEventSystemValue(true);
  };
  _tween = engine::tween::TweenEngine::Main()
               .FromTo<float>(from, to, seconds, std::move(setter))
               .SetOwner(owner)
               .OnStart([blocked] {
                 *blocked = true;
                 VelBaseUIController::SetEventSystemValue(false);
               })
               .OnComplete(finish)
               .OnKill(finish);
}

}  // namespace Vel_Package
