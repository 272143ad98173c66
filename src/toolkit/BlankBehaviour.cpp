#include "toolkit/BlankBehaviour.h"

#include "engine/core/Lifetime.h"

namespace Vel_Package {

void BlankBehaviour::Destroy() { engine::Destroy(gameObject()); }

void BlankBehaviour::Raise(const EventList& list) {
  // A copy: a listener may add to the list it is called from.
  const EventList snapshot = list;
  for (const auto& listener : snapshot) {
    if (listener) listener();
  }
}

}  // namespace Vel_Package
