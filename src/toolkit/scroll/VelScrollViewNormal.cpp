/*
 * Initialize takes a snapshot of the content's children, and Update tests each one's world height
 * against the two markers. A child added later is not tracked until Initialize runs again.
 */
#include "toolkit/scroll/VelScrollViewNormal.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Vel_Package {

void VelScrollViewNormal::Initialize() {
  elements.clear();
  if (content)
    for (int i = 0; i < content->childCount(); ++i) elements.emplace_back(content->GetChild(i).gameObject());
  _isInitialize = true;
}

void VelScrollViewNormal::OnEnable() {
  if (resetOnEnable && content) content->SetAnchoredPosition({0.0f, 0.0f});
}

void VelScrollViewNormal::Start() {
  if (initOnStart) Initialize();
}

void VelScrollViewNormal::Update() {
  const int count = static_cast<int>(elements.size());
  if (!_isInitialize || count == 0 || count < numberOfElementShowing || !topContent || !bottomContent) return;
  const float top = topContent->position().y;
  const float bottom = bottomContent->position().y;
  for (const engine::Ref<engine::SceneObject>& element : elements) {
    if (!element || element->transform().childCount() == 0) continue;
    const float y = element->transform().position().y;
    // Both edges count: with top at 10 and bottom at 0, heights 10 and 0 are shown and 11 is not.
    // The element itself stays untouched.
    element->transform().GetChild(0).gameObject().SetActive(top - y >= 0.0f && bottom - y <= 0.0f);
  }
}

}  // namespace Vel_Package
