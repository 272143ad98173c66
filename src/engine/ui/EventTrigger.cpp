#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine {

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  // A copy, since a callback may add entries or destroy this object.
  const std::vector<Entry> entries = triggers;
  for (const Entry& entry : entries) {
    if (entry.eventID != type) continue;
    for (const auto& call : entry.callback) {
      if (call) call(data);
    }
  }
}

bool EventTrigger::Handles(EventTriggerType type) const {
  return std::any_of(triggers.begin(), triggers.end(), [type](const Entry& entry) { return entry.eventID == type; });
}

}  // namespace engine
