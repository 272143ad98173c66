#pragma once
// Tween: a handle to a tween or sequence running in a TweenEngine. Copies refer to the same tween. Once the
// tween has finished or been killed the handle reads as inactive and every call on it does nothing. A
// handle must not outlive its engine.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine::tween {

class TweenEngine;
namespace detail {
class Playable;
}

class Tween {
 public:
  Tween() = default;

  // Running or waiting in the engine: not yet finished, killed, or gone with its owner or sequence.
  bool IsActive() const;
  // Reached the end of its last loop (stays true after it has been removed, until the engine reuses it).
  bool IsComplete() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds of one loop, or of every loop (infinite when endless); the delay is not included.
  float Duration(bool includeLoops = true) const;
  // Seconds played since the delay ended, over all loops or within the current loop.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  // Ends the tween. complete true first plays it to its end value and raises OnComplete; an endless tween
  // cannot be completed and is only ended. A tween inside a sequence can only be killed, not completed.
  void Kill(bool complete = false);
  // Plays to the end at once (OnStart, OnUpdate, OnComplete as due) and ends it; endless tweens ignore it.
  void Complete();
  void Pause();
  void Play();  // resumes after Pause

  // Settings: chainable; set them before the first step, except callbacks, which may change at any time.
  Tween& SetEase(Ease ease);
  Tween& SetEase(const AnimationCurve& curve);  // the curve's value over its key time range
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  // The end value is an offset from the start value (a "By" tween).
  Tween& SetRelative(bool relative = true);
  // Plays from the given value to the current one instead: the value jumps there now. relative: from the
  // current value plus the given one. Only for tweens built from a getter and a setter.
  Tween& From(bool relative = false);
  // Steps with the unscaled frame time: keeps running while the game is slowed or paused.
  Tween& SetUpdate(bool unscaledTime);
  // Binds the tween to an owner: once isAlive returns false the tween is killed without completing.
  Tween& SetOwner(std::function<bool()> isAlive);
  // Binds the tween to a scene object, transform or component: it dies when that is destroyed.
  Tween& SetOwner(const Object& owner);
  template <class T>
  Tween& SetOwner(const Ref<T>& owner) {
    return SetOwner(owner.Id());
  }
  Tween& SetOwner(ObjectId owner);
  Tween& OnStart(std::function<void()> callback);     // once, when the delay is over
  Tween& OnUpdate(std::function<void()> callback);    // each step that changed the value
  Tween& OnComplete(std::function<void()> callback);  // when the last loop ends
  // Once, when the tween ends without completing: killed (alone or with its sequence), or its owner gone.
  // By then the owner may be destroyed: the callback must not reach it through a raw pointer.
  Tween& OnKill(std::function<void()> callback);

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenEngine;
  Tween(TweenEngine* engine, uint32_t slot, uint32_t generation)
      : _engine(engine), _slot(slot), _generation(generation) {}
  detail::Playable* Resolve() const;
  // The tween when it may still be configured (not yet stepped), else none.
  detail::Playable* Configurable() const;

  TweenEngine* _engine = nullptr;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

}  // namespace engine::tween
