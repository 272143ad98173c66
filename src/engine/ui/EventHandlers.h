#pragma once
// The pointer events a component can take. The dispatcher sends each event to the first object, from
// the raycast target up through its parents, with an enabled component taking it, and to every such
// component on that object.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // Sent to the object that took the pointer down, wherever the pointer is released.
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // Down and up on the same object, without a drag in between.
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  // At the press, to the object that would take a drag (a scroll view stops its momentum here).
  virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IDragDirectionFilter {
 public:
  virtual ~IDragDirectionFilter() = default;
  // Whether a drag whose first motion is `direction` (screen pixels) is this handler's to take. One that
  // declines leaves it to the nearest drag handler above that takes it (a pager around a list).
  virtual bool TakesDragDirection(glm::vec2 direction) const = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
