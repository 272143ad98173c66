#pragma once
// VerticalLayoutGroup: stacks the active children of its rectangle from the top, spacing apart, inside
// padding, aligned by childAlignment; optionally widens them to the group and grows its own height to
// hold them all (a scroll view's content). It lays out when enabled, every LateUpdate, and on LayoutNow
// for code that reads the positions in the same frame. It owns its children's anchors and positions.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class VerticalLayoutGroup : public Component {
 public:
  glm::vec4 padding{0.0f};  // layout units: left, right, top, bottom
  float spacing = 0.0f;     // layout units between two children
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;  // children take the group's inner width
  bool fitHeightToContent = false;  // the group's height becomes the stack's

  void LayoutNow();
  // Height of the stack with padding, as last laid out.
  float contentHeight() const { return contentHeight_; }

 protected:
  void Awake() override;
  void OnEnable() override { LayoutNow(); }
  void LateUpdate() override { LayoutNow(); }

 private:
  float contentHeight_ = 0.0f;
};

}  // namespace engine
