/*
 * Stacks the active children of a rectangle from the top down. LayoutNow measures the stack,
 * resizes the group if asked, and only then reads the group's rectangle to place the children.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Awake() { RequireRectTransform(*this); }

void VerticalLayoutGroup::LayoutNow() {
  auto* group = dynamic_cast<RectTransform*>(&transform());
  if (!group) return;
  std::vector<RectTransform*> children;
  for (int i = 0; i < gameObject().childCount(); ++i) {
    SceneObject& child = gameObject().GetChild(i);
    if (auto* rect = dynamic_cast<RectTransform*>(&child.transform()); rect && child.activeSelf()) children.push_back(rect);
  }
  // Two children of height 20, spacing 5 and padding 10 above and below give 20 + 20 + 5 + 20 =
  // 65.
  float stack = padding.z + padding.w;
  for (std::size_t i = 0; i < children.size(); ++i) stack += children[i]->rect().height + (i > 0 ? spacing : 0.0f);
  contentHeight_ = stack;
  if (fitHeightToContent) group->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, stack);

  // Read after the resize, so the alignment works with the new height.
  const Rect area = group->rect();
  const float innerWidth = area.width - padding.x - padding.y;
  // The alignment counts row by row: 5 is column 2 and row 1, so right and middle.
  const int column = static_cast<int>(childAlignment) % 3;
  const int row = static_cast<int>(childAlignment) / 3;
  // A short stack sits at the top, middle or bottom of the group.
  float top = padding.z + std::max(0.0f, area.height - stack) * (row * 0.5f);
  for (RectTransform* child : children) {
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    if (childControlWidth) child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, innerWidth);
    const glm::vec2 size = child->rect().size();
    const glm::vec2 pivot = child->pivot();
    // A child wider than the inner width makes the slack negative; centred, it sticks out equally
    // on both sides.
    const float left = padding.x + (innerWidth - size.x) * (column * 0.5f);
    // Anchored to the group's top-left corner, so the pivot's offset is measured from there.
    child->SetAnchoredPosition({left + size.x * pivot.x, -(top + size.y * (1.0f - pivot.y))});
    top += size.y + spacing;
  }
}

}  // namespace engine
