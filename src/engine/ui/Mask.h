#pragma once
// Mask: clips the object's descendants to its rectangle (the axis-aligned bounds of its corners on the
// screen), both in drawing and in hit testing. Nested masks clip to the common part.
#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
 public:
  bool showMaskGraphic = true;  // false: the mask's own graphic is not drawn (it still takes the pointer)
};

}  // namespace engine
