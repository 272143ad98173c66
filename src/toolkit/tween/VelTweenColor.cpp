/*
 * Finds the graphic to colour and gives the shared tween code access to its value. Without a
 * graphic, reads return white and writes are dropped.
 */
#include "toolkit/tween/VelTweenColor.h"

#include "engine/core/SceneObject.h"

namespace Vel_Package {

void VelTweenColor::LoadInReset() { _graphic = mainTarget->gameObject().GetComponent<engine::Graphic>(); }

void VelTweenColor::LoadInAwake() {
  // A graphic assigned beforehand is kept, and LoadInReset needs a mainTarget to search.
  if (!_graphic && mainTarget) LoadInReset();
}

engine::Graphic* VelTweenColor::GraphicAt(Where where) const {
  return where == Where::Own ? gameObject().GetComponent<engine::Graphic>() : _graphic.Get();
}

engine::Color VelTweenColor::Read(Where where) const {
  const engine::Graphic* image = GraphicAt(where);
  return image ? image->color : engine::Color::White();
}

void VelTweenColor::Write(Where where, engine::Color value) {
  if (engine::Graphic* image = GraphicAt(where)) image->color = value;
}

}  // namespace Vel_Package
