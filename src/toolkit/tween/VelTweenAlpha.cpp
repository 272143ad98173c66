/*
 * Settles which component carries the fade, then reads and writes alpha through it. Reset chooses
 * between canvas group and graphic; waking keeps that choice and only fills an empty reference.
 * Read and Write branch on isCanvasGroup, so the flag and the filled reference must agree.
 */
#include "toolkit/tween/VelTweenAlpha.h"

#include "engine/core/SceneObject.h"

namespace Vel_Package {

void VelTweenAlpha::LoadInReset() {
  engine::SceneObject& target = mainTarget->gameObject();
  canvasGroup = target.GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) {
    if (engine::Graphic* found = target.GetComponent<engine::Graphic>()) {
      graphic = found;
      isCanvasGroup = false;
      return;
    }
    canvasGroup = &target.AddComponent<engine::CanvasGroup>();
  }
  isCanvasGroup = true;
}

void VelTweenAlpha::LoadInAwake() {
  if (!mainTarget) return;
  engine::SceneObject& target = mainTarget->gameObject();
  if (isCanvasGroup) {
    if (!canvasGroup) canvasGroup = target.GetComponent<engine::CanvasGroup>();
    // A group can be added on demand, but a missing graphic stays empty; Read then gives 0 and
    // Write does nothing.
    if (!canvasGroup) canvasGroup = &target.AddComponent<engine::CanvasGroup>();
  } else if (!graphic) {
    graphic = target.GetComponent<engine::Graphic>();
  }
}

engine::CanvasGroup* VelTweenAlpha::GroupAt(Where where) const {
  // Own looks on this component's object at each call, since mainTarget may be a different object
  // with its own group.
  return where == Where::Own ? gameObject().GetComponent<engine::CanvasGroup>() : canvasGroup.Get();
}

engine::Graphic* VelTweenAlpha::GraphicAt(Where where) const {
  return where == Where::Own ? gameObject().GetComponent<engine::Graphic>() : graphic.Get();
}

float VelTweenAlpha::Read(Where where) const {
  if (isCanvasGroup) {
    const engine::CanvasGroup* group = GroupAt(where);
    return group ? group->alpha : 0.0f;
  }
  const engine::Graphic* image = GraphicAt(where);
  return image ? image->color.a : 0.0f;
}

void VelTweenAlpha::Write(Where where, float value) {
  if (isCanvasGroup) {
    if (engine::CanvasGroup* group = GroupAt(where)) group->alpha = value;
  } else if (engine::Graphic* image = GraphicAt(where)) {
    image->color.a = value;
  }
}

}  // namespace Vel_Package
