#pragma once
// Pointer events on one object: entries pairing an event kind with callbacks. The UI input dispatcher
// raises them; tests and bots may raise them directly.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp };

struct PointerEventData {
  int pointerId = 0;             // finger id, or -1 for the mouse
  glm::vec2 position{0.0f};      // screen pixels, from the bottom left
};

class EventTrigger : public Component {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    std::vector<std::function<void(const PointerEventData&)>> callback;
  };

  std::vector<Entry> triggers;

  // Runs the callbacks of every entry of that kind, entries in order. Nothing while the component is
  // disabled or its object inactive.
  void Raise(EventTriggerType type, const PointerEventData& data = {});
  void OnPointerDown(const PointerEventData& data) { Raise(EventTriggerType::PointerDown, data); }
  void OnPointerUp(const PointerEventData& data) { Raise(EventTriggerType::PointerUp, data); }
};

}  // namespace engine
