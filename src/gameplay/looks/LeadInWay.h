#pragma once
// LeadInWay: lights laid along the path, one a beat, across every gap between tiles longer than the
// view ahead (a song's intro before its first onset, a long break), so the way ahead never shows an
// empty road while the ball sails over it. They lead straight to the next tile and come into view and
// go like tiles do. Pure decoration: nothing lands on them, nothing scores, and they draw nothing from
// the random sources, so the level and the run's results are those of a run without them.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Looks {

class LeadInWay : public Main::HopChild {
 public:
  // The lights, placed anew every frame; more lights due at once than this leave the furthest out.
  std::vector<engine::Ref<engine::SpriteRenderer>> lights;
  // A light's tint for each colour id (entry id - 1); white where an id has none.
  std::vector<engine::Color> colorOfSet;

 protected:
  void LateUpdate() override;

 private:
  // Finds the long gaps of the level; false while the level or the path is not there yet.
  bool Plan();

  bool _planned = false;
  std::vector<float> _times;  // run seconds of the lights, ascending
  std::vector<float> _lanes;  // their lateral positions, lane units
};

}  // namespace Ryzo::Scripts::Gameplay::Looks
