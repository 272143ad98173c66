#include "engine/ui/detail/CanvasWalk.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {
namespace {

using Visit = std::function<void(Graphic&, const CanvasWalkState&, bool)>;

void Walk(SceneObject& object, CanvasWalkState state, const Visit& visit) {
  if (!object.activeInHierarchy()) return;
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    if (group->ignoreParentGroups) {
      state.alpha = group->alpha;
      state.blocksRaycasts = group->blocksRaycasts;
    } else {
      state.alpha *= group->alpha;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  const auto* mask = object.GetComponent<Mask>();
  const bool masking = mask && mask->enabled();
  for (int i = 0; i < object.componentCount(); ++i) {
    auto* graphic = dynamic_cast<Graphic*>(&object.GetComponentAt(i));
    if (!graphic || !graphic->IsAlive() || !graphic->isActiveAndEnabled()) continue;
    visit(*graphic, state, !masking || mask->showMaskGraphic);
  }
  if (masking) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(&object.transform())) {
      const Rect area = rect->WorldRect();
      state.clip = state.clipped ? state.clip.Intersect(area) : area;
      state.clipped = true;
    }
  }
  for (int i = 0; i < object.childCount(); ++i) Walk(object.GetChild(i), state, visit);
}

}  // namespace

void WalkCanvas(SceneObject& root, const Visit& visit) {
  CanvasWalkState state;
  // Groups above the walk's root count too (a canvas nested under a faded panel).
  for (SceneObject* up = root.parent(); up; up = up->parent()) {
    if (auto* group = up->GetComponent<CanvasGroup>(); group && group->enabled()) {
      state.alpha *= group->alpha;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
      if (group->ignoreParentGroups) break;
    }
  }
  Walk(root, state, visit);
}

}  // namespace engine::detail
