#pragma once
// TweenEngine: owns every running tween and sequence and steps them once per frame, after Update.
//
// Lifetime: tweens live from their creation until they finish (their last loop ends), are killed, or their
// owner is gone; the engine then frees them at its next step. A tween created during a step (from a
// callback) waits for the next step, except one created from a completion callback: it starts with the
// time its predecessor left over, so chains of beat-long tweens stay on the beat.
// Threading: main thread only; a callback may create, kill or complete tweens, but not step the engine.
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

namespace detail {
class Playable;
class SequenceCore;
}  // namespace detail

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, Color> || std::same_as<T, glm::quat>;

template <class T>
using Getter = std::type_identity_t<std::function<T()>>;
template <class T>
using Setter = std::type_identity_t<std::function<void(T)>>;

class TweenEngine {
 public:
  TweenEngine();
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // The game's engine. Its first use registers its step with Application::SetTweenStep, so every frame
  // steps it after the routines and before LateUpdate.
  static TweenEngine& Main();

  // Advances every tween by dt seconds of game time, or unscaledDt for tweens set to unscaled time.
  void Step(float dt, float unscaledDt);
  // Step bound to this engine, for Application::SetTweenStep.
  std::function<void(float, float)> StepFunction();

  // Room for this many tweens and sequences before the pool grows (it grows on its own, with a warning).
  void SetCapacity(int tweens, int sequences);
  int Capacity() const { return _capacity; }
  // Easing of value tweens that set none; OutQuad unless changed.
  void SetDefaultEase(Ease ease) { _defaultEase = ease; }
  Ease DefaultEase() const { return _defaultEase; }
  // Seeds the random source of shakes, for reproducible runs.
  void SetSeed(uint32_t seed) { _random.seed(seed); }

  // Tweens and sequences not yet finished or killed, nested ones included.
  int ActiveCount() const;
  void KillAll(bool complete = false);

  // A tween from the getter's value when the delay ends to endValue over duration seconds.
  template <TweenValue T>
  Tween To(Getter<T> getter, Setter<T> setter, T endValue, float duration);
  // A tween between two fixed values, handing each value to setter.
  template <TweenValue T>
  Tween FromTo(T from, T to, float duration, Setter<T> setter);
  // Euler angles in degrees; Fast turns each axis the short way.
  Tween RotateEuler(Getter<glm::vec3> getter, Setter<glm::vec3> setter, glm::vec3 endDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
  // Shakes a position, scale or Euler rotation around its value at the start and settles back on it.
  // strength: largest offset per axis (a zero z keeps the shake flat); vibrato: kicks per second;
  // randomness: degrees 0..180 a kick may stray from straight back; fadeOut: kicks shrink to nothing.
  Tween Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration, glm::vec3 strength, int vibrato = 10,
              float randomness = 90.0f, bool fadeOut = true);
  Tween Shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, float duration, float strength, int vibrato = 10,
              float randomness = 90.0f, bool fadeOut = true);
  // Calls back once after `delay` seconds.
  Tween DelayedCall(float delay, std::function<void()> callback);
  Sequence CreateSequence();

  std::mt19937& Random() { return _random; }

 private:
  friend class Tween;
  friend class Sequence;
  friend class detail::Playable;

  struct Slot {
    std::unique_ptr<detail::Playable> playable;
    uint32_t generation = 0;
    bool completedRecord = false;  // IsComplete of the last tween held here, after it was freed
  };

  template <class P>
  P& Make(uint32_t& generation, bool topLevel);
  Tween Handle(const detail::Playable& p, uint32_t generation);
  detail::Playable* Resolve(uint32_t slot, uint32_t generation) const;
  const Slot* SlotOf(uint32_t slot, uint32_t generation) const;
  void StepOne(detail::Playable& p, double dt, double unscaledDt);
  void RaiseCompletion(detail::Playable& p, double leftover);
  void Kill(detail::Playable& p, bool complete);
  void Complete(detail::Playable& p);
  // Ends p and its parts; raises the kill notice of each that had not completed.
  void MarkDead(detail::Playable& p, bool parentCompleted = false);
  void Free(uint32_t slot);
  void Compact();
  enum class Place { At, End, Start, WithLast };
  // Hands a fresh top-level tween to a sequence; logs and does nothing when it cannot be nested.
  void Nest(const Sequence& sequence, const Tween& tween, Place place, double at);
  void AddInterval(const Sequence& sequence, double seconds, bool prepend);
  void AddCallback(const Sequence& sequence, std::function<void()> callback, Place place, double at);
  // The sequence when its shape may still change, else none (with a warning).
  detail::SequenceCore* Editable(const Sequence& sequence);

  std::vector<Slot> _slots;
  std::deque<uint32_t> _free;     // oldest first, so a stale handle meets a reused slot as late as possible
  std::vector<uint32_t> _active;  // top-level tweens in creation order
  int _capacity = 0;
  int _live = 0;
  Ease _defaultEase = Ease::OutQuad;
  std::mt19937 _random{0x5eed};
  bool _stepping = false;
  bool _inCompletion = false;
  double _completionCarry = 0.0;
};

}  // namespace engine::tween
