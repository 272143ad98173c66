/*
 * Builds a timeline by passing each call on to the engine, together with this handle and the place
 * the item should take. The handle itself stores no items here. Without an engine a call adds
 * nothing, yet still returns the sequence, so chained calls keep working.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenEngine.h"

namespace engine::tween {

Sequence& Sequence::Append(const Tween& tween) {
  if (_engine) _engine->Nest(*this, tween, TweenEngine::Place::End, 0.0);
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (_engine) _engine->Nest(*this, tween, TweenEngine::Place::Start, 0.0);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (_engine) _engine->Nest(*this, tween, TweenEngine::Place::WithLast, 0.0);
  return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
  if (_engine) _engine->Nest(*this, tween, TweenEngine::Place::At, at);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // The flag picks the side: false adds the pause at the end, true at the start.
  if (_engine) _engine->AddInterval(*this, seconds, false);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (_engine) _engine->AddInterval(*this, seconds, true);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The callback is moved on, not copied; without an engine it is simply dropped.
  if (_engine) _engine->AddCallback(*this, std::move(callback), TweenEngine::Place::End, 0.0);
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  if (_engine) _engine->AddCallback(*this, std::move(callback), TweenEngine::Place::At, at);
  return *this;
}

}  // namespace engine::tween
