#pragma once
// The one walk over a canvas tree that drawing and hit testing share, so both agree on what is shown:
// active objects in hierarchy order, groups' alpha and switches, masks' clip rectangles.
#include <functional>
#include <glm/mat4x4.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class SceneObject;
class Graphic;

namespace detail {

struct CanvasWalkState {
  float alpha = 1.0f;          // product of the groups' alpha
  bool blocksRaycasts = true;  // no group above switches raycasts off
  bool clipped = false;        // a mask above clips to clip (screen pixels)
  Rect clip{};
  // The visited object's localToWorldMatrix, built once per object on the way down rather than from the
  // root up for every graphic and mask.
  glm::mat4 toWorld{1.0f};
};

// visit(graphic, state, drawn): every enabled graphic, in drawing order; drawn is false for the graphic
// of a mask that hides it.
void WalkCanvas(SceneObject& root, const std::function<void(Graphic&, const CanvasWalkState&, bool drawn)>& visit);

}  // namespace detail
}  // namespace engine
