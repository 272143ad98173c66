#include "engine/render/RenderDevice.h"

namespace engine {

void DrawList::Clear() {
  passes.clear();
  batches.clear();
  vertices.clear();
}

}  // namespace engine
