#pragma once
// RunPulse: what makes the drop and the highlight ranges read at a glance. Landing a drop-beat tile
// fires a short pulse: a flash of the colour set's glow over the view, a kick of the lens (a quick
// zoom in that settles back) and a glow along the way. While the run is inside a highlight range the
// way glows gold, swelling on every beat. The flash is faint and brief and the glow lies under the
// tiles, so the tiles stay readable through both. Only looks: nothing here touches the run's state.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Looks {

class RunPulse : public Main::HopChild {
 public:
  engine::Ref<engine::SpriteRenderer> flash;    // covers the view, just in front of the lens
  engine::Ref<engine::SpriteRenderer> wayGlow;  // lies on the road along the way ahead
  engine::Ref<engine::Camera> lens;             // the run's camera, kicked by the drop
  std::vector<engine::Color> glowOfSet;         // the drop's colour for each colour id (entry id - 1)
  engine::Color highlightColor{1.0f, 0.82f, 0.35f, 1.0f};

  // 1 at the moment a drop tile is landed, falling to 0 over the pulse.
  float DropLevel() const { return _drop; }
  // 0 outside highlight ranges, easing to 1 inside.
  float HighlightLevel() const { return _highlight; }

 protected:
  void LateUpdate() override;

 private:
  // The drop tiles' times, once the level is known; false until then.
  bool Plan();
  void Show(float now, float beat);

  bool _planned = false;
  std::vector<float> _drops;
  std::size_t _nextDrop = 0;
  float _drop = 0;
  float _highlight = 0;
  float _baseFieldOfView = 0;
};

}  // namespace Ryzo::Scripts::Gameplay::Looks
