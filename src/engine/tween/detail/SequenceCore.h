#pragma once
// A timeline of nested tweens, intervals and callbacks, played as one tween.
#include <vector>

#include "engine/tween/detail/Playable.h"

namespace engine::tween::detail {

class SequenceCore final : public Playable {
 public:
  struct Item {
    double start;  // seconds into the timeline
    Playable* child;
  };

  using Playable::Playable;

  double LoopDuration() const override { return _length; }
  SequenceCore* AsSequence() override { return this; }
  void NextCycle() override;

  // Places child at `at` seconds; equal start times keep the order they were added in.
  void Insert(double at, Playable* child);
  // Moves everything later by `by` seconds and lengthens the timeline.
  void Shift(double by);
  void AddInterval(double seconds);
  double Length() const { return _length; }
  double LastInsert() const { return _lastInsert; }
  const std::vector<Item>& Items() const { return _items; }
  // True when `candidate` is this sequence or one that holds it.
  bool IsSelfOrAncestor(const Playable* candidate) const;

 protected:
  void Render(int loop, double t, double f, bool callbacks) override;

 private:
  void Move(double from, double to, bool callbacks);
  double EffectiveTime(int loop, double f, double t) const;

  std::vector<Item> _items;
  double _length = 0.0;
  double _lastInsert = 0.0;
  double _head = 0.0;  // timeline time last shown
  int _headLoop = 0;
};

}  // namespace engine::tween::detail
