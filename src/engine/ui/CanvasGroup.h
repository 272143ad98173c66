#pragma once
// CanvasGroup: one alpha for a whole screen-space subtree. Data only for now; the UI drawing multiplies
// every element below it by alpha.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;  // 0 transparent .. 1 opaque
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
