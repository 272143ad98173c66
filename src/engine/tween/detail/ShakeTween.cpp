/*
 * Startup builds a random zigzag of offsets, and Render walks that list with the eased progress,
 * adding the interpolated offset to the origin read when the zigzag was built. The first and last
 * offsets stay zero, so progress 0 and 1 both give the setter the origin itself.
 */
#include "engine/tween/detail/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/rotate_vector.hpp>
#include <random>

#include "engine/tween/TweenEngine.h"

namespace engine::tween::detail {

void ShakeTween::Startup() {
  _origin = getter ? getter() : glm::vec3(0.0f);
  std::mt19937& random = _engine.Random();
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> stray(-randomness, randomness);

  // At least two segments leave one kick between the zero ends; vibrato 10 over 0.5 seconds gives
  // 5 segments and 6 points.
  int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  // A shake whose strength has no z stays in its plane, as UI shakes must.
  bool flat = strength.z == 0.0f;
  auto randomDirection = [&] {
    // Draws again outside the unit ball, which would favour the cube's corners, and near zero,
    // where the division is unstable.
    for (;;) {
      glm::vec3 v(unit(random), unit(random), flat ? 0.0f : unit(random));
      float length = glm::length(v);
      if (length > 0.01f && length <= 1.0f) return v / length;
    }
  };

  _points.assign(segments + 1, glm::vec3(0.0f));
  glm::vec3 direction = randomDirection();
  for (int i = 1; i < segments; ++i) {
    float angle = glm::radians(stray(random));
    // Each kick goes roughly back the way the last one came, so the shake stays centred.
    glm::vec3 axis = flat ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::cross(direction, randomDirection());
    // Parallel vectors have a zero cross product, which cannot be normalized.
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(0.0f, 0.0f, 1.0f);
    direction = glm::normalize(glm::rotate(-direction, angle, glm::normalize(axis)));
    float fade = fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
    _points[i] = direction * strength * fade;
  }
}

void ShakeTween::Render(int loop, double, double f, bool) {
  if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.0 - f;
  if (_points.size() < 2) return;
  double along = std::clamp(static_cast<double>(Eased(f)), 0.0, 1.0) * static_cast<double>(_points.size() - 1);
  // Stops one short of the last point so i + 1 exists; at the very end frac becomes 1.
  size_t i = std::min(static_cast<size_t>(along), _points.size() - 2);
  float frac = static_cast<float>(along - static_cast<double>(i));
  glm::vec3 offset = _points[i] + (_points[i + 1] - _points[i]) * frac;
  if (setter) setter(_origin + offset);
}

}  // namespace engine::tween::detail
