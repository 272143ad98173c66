#pragma once
// The standard easing curves, by enum and by their standard names ("Linear", "InOutSine", ...).
#include <optional>
#include <span>
#include <string_view>

namespace engine::tween {

// One family per line.
// clang-format off
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// Eased progress for a fraction t of 0..1: 0 at 0 and 1 at 1; Elastic and Back pass beyond both ends on the
// way. Fractions outside 0..1 are clamped first.
float EvaluateEase(Ease ease, float t);

// The standard name of an easing, e.g. "OutBack".
std::string_view EaseName(Ease ease);
// The easing with that standard name (exact spelling), or none.
std::optional<Ease> EaseFromName(std::string_view name);
// Every easing in declaration order.
std::span<const Ease> AllEases();

}  // namespace engine::tween
