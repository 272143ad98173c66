#pragma once
// One step of a critically damped spring from current towards target, the usual follow smoothing.
// smoothTime: seconds, about the time to close most of the gap; velocity: units per second, carried in
// and out (pass 0 each step for a spring that starts from rest every frame); maxSpeed: units per second.
// A step that would pass the target stops on it, so the result never overshoots.
#include <algorithm>
#include <limits>

namespace engine {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A close fit of exp(-x), cheap and stable for large steps.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float next = goal + (change + temp) * e;
  if ((target - current > 0.0f) == (next > target)) {
    next = target;
    velocity = deltaTime > 0 ? (next - target) / deltaTime : 0.0f;
  }
  return next;
}

}  // namespace engine
