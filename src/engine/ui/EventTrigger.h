#pragma once
// Pointer events on one object: entries pairing an event kind with callbacks. The UI input dispatcher
// raises them; tests and bots may raise them directly. A trigger only takes the kinds it has entries
// for, so a trigger for presses on a row inside a scroll view leaves the drags to the scroll view.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    std::vector<std::function<void(const PointerEventData&)>> callback;
  };

  std::vector<Entry> triggers;

  // Runs the callbacks of every entry of that kind, entries in order. Nothing while the component is
  // disabled or its object inactive.
  void Raise(EventTriggerType type, const PointerEventData& data = {});
  // True when some entry is of that kind.
  bool Handles(EventTriggerType type) const;

  void OnPointerDown(const PointerEventData& data) override { Raise(EventTriggerType::PointerDown, data); }
  void OnPointerUp(const PointerEventData& data) override { Raise(EventTriggerType::PointerUp, data); }
  void OnPointerClick(const PointerEventData& data) override { Raise(EventTriggerType::PointerClick, data); }
  void OnBeginDrag(const PointerEventData& data) override { Raise(EventTriggerType::BeginDrag, data); }
  void OnDrag(const PointerEventData& data) override { Raise(EventTriggerType::Drag, data); }
  void OnEndDrag(const PointerEventData& data) override { Raise(EventTriggerType::EndDrag, data); }
};

}  // namespace engine
