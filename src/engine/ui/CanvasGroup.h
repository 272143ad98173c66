#pragma once
// CanvasGroup: one alpha for a whole screen-space subtree, and switches for the widgets below it.
// Groups nest: alphas multiply and either switch off wins, up to a group that ignores its parents.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;           // 0 transparent .. 1 opaque, multiplies every graphic below
  bool interactable = true;     // false: buttons and toggles below ignore the pointer
  bool blocksRaycasts = true;   // false: nothing below is hit by the pointer; what lies under it is
  bool ignoreParentGroups = false;
};

}  // namespace engine
