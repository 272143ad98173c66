/*
 * Turns touches and mouse buttons into press, move and release steps for each pointer and sends
 * the resulting events to components on UI objects. Update feeds Step, which takes the pointer's
 * record out of the table, runs Press or Move, then either releases the pointer or puts it back.
 * Targets come from a raycast over the root canvases followed by a climb through the parents. The
 * system enabled last does the routing, and since callbacks can change that, it is checked again
 * between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/CanvasWalk.h"

namespace engine {
namespace {

// The last entry is the current system, so disabling it hands routing back to the one enabled
// before it.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> systems;
  return systems;
}

using Kind = std::optional<EventTriggerType>;

// A trigger takes only the kinds it has entries for; other components take what they implement.
template <class Handler>
bool Takes(Component& component, Kind kind) {
  if (!component.IsAlive() || !component.isActiveAndEnabled() || !dynamic_cast<Handler*>(&component)) return false;
  // With no kind given, a trigger takes nothing; the potential-drag event is sent that way.
  if (auto* trigger = dynamic_cast<EventTrigger*>(&component)) return kind && trigger->Handles(*kind);
  return true;
}

template <class Handler>
SceneObject* FindHandler(SceneObject* start, Kind kind) {
  // The start object itself is tried first, and a null start simply finds nothing.
  for (SceneObject* node = start; node; node = node->parent()) {
    for (int i = 0; i < node->componentCount(); ++i)
      if (Takes<Handler>(node->GetComponentAt(i), kind)) return node;
  }
  return nullptr;
}

// Calls every component of the object that takes the event; a callback may destroy any of them.
template <class Handler, class Call>
void Execute(SceneObject* object, Kind kind, Call call) {
  if (!object || !object->IsAlive()) return;
  // Collected before any call, because a callback may change the object's component list. Each
  // taker is then tested again just before its turn, since an earlier one may have destroyed or
  // disabled it.
  std::vector<Ref<Component>> takers;
  for (int i = 0; i < object->componentCount(); ++i)
    if (Takes<Handler>(object->GetComponentAt(i), kind)) takers.emplace_back(object->GetComponentAt(i));
  for (const Ref<Component>& taker : takers)
    if (Component* component = taker.Get(); component && Takes<Handler>(*component, kind))
      call(*dynamic_cast<Handler*>(component));
}

template <class Handler, class Call>
SceneObject* ExecuteHierarchy(SceneObject* start, Kind kind, Call call) {
  SceneObject* handler = FindHandler<Handler>(start, kind);
  Execute<Handler>(handler, kind, call);
  // The caller learns who took the event; Press records that object as owner of the press.
  return handler;
}

// The drag handlers from start up through its parents, nearest first.
std::vector<SceneObject*> DragChain(SceneObject* start) {
  // Each search resumes at the parent of the last find, so an object with several drag handlers
  // appears once.
  std::vector<SceneObject*> chain;
  for (SceneObject* node = FindHandler<IDragHandler>(start, EventTriggerType::Drag); node;
       node = FindHandler<IDragHandler>(node->parent(), EventTriggerType::Drag))
    chain.push_back(node);
  return chain;
}

bool TakesDirection(SceneObject& node, glm::vec2 direction) {
  for (int i = 0; i < node.componentCount(); ++i) {
    Component& component = node.GetComponentAt(i);
    if (!Takes<IDragHandler>(component, EventTriggerType::Drag)) continue;
    const auto* filter = dynamic_cast<const IDragDirectionFilter*>(&component);
    // A handler without a filter takes every direction, and one willing component is enough for
    // the whole object.
    if (!filter || filter->TakesDragDirection(direction)) return true;
  }
  return false;
}

// Of nested scroll views (a horizontal pager holding a vertical list), the nearest whose axis matches
// the drag's first motion takes it; when none does, the nearest takes it anyway and moves along its own.
SceneObject* DragTaker(SceneObject* start, glm::vec2 direction) {
  const std::vector<SceneObject*> chain = DragChain(start);
  for (SceneObject* node : chain)
    if (TakesDirection(*node, direction)) return node;
  return chain.empty() ? nullptr : chain.front();
}

SceneObject* ObjectUnder(glm::vec2 position) {
  Graphic* hit = EventSystem::RaycastTop(position);
  return hit ? &hit->gameObject() : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().back(); }

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
  std::vector<Graphic*> hits;
  // Roots come in drawing order and each tree is walked in turn, so hits collect from bottom to
  // top until the reversal below.
  for (Canvas* canvas : Canvas::AllRootCanvases()) {
    // Refreshed first, so the test uses rectangles that fit the current screen.
    canvas->UpdateLayout();
    // The last argument, whether the graphic is drawn, is ignored: one that is not drawn can still
    // be hit.
    detail::WalkCanvas(canvas->gameObject(), [&](Graphic& graphic, const detail::CanvasWalkState& state, bool) {
      if (!graphic.raycastTarget || !state.blocksRaycasts) return;
      // The part of a graphic cut away by a mask cannot be hit.
      if (state.clipped && !state.clip.Contains(screenPoint)) return;
      if (graphic.ContainsScreenPoint(screenPoint)) hits.push_back(&graphic);
    });
  }
  // Drawn last is on top.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* EventSystem::RaycastTop(glm::vec2 screenPoint) {
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

void EventSystem::UpdateHover(glm::vec2 mouse) {
  // A mouse that has not moved costs no raycast, so hovered_ also stays as it is when the UI moves
  // under a resting mouse. Before the first reading, a position equal to lastMouse_ is skipped
  // only if it is zero.
  if (mouse == lastMouse_ && (mouseSeen_ || mouse == glm::vec2(0.0f))) return;
  lastMouse_ = mouse;
  mouseSeen_ = true;
  Graphic* top = RaycastTop(mouse);
  hovered_ = top ? Ref<SceneObject>(top->gameObject()) : Ref<SceneObject>();
}

// A pointer in the table is tested where it was last seen. A mouse button that is not held has no
// entry, so the live mouse position stands in; an unknown finger is over nothing.
bool EventSystem::IsPointerOverGameObject(PointerId pointerId) const {
  if (auto found = pointers_.find(pointerId); found != pointers_.end())
    return RaycastTop(found->second.data.position) != nullptr;
  if (pointerId.IsMouse() && Application::Current()) return RaycastTop(glm::vec2(Input::mousePosition())) != nullptr;
  return false;
}

void EventSystem::OnEnable() {
  // Removing first keeps one entry per system and moves a system enabled again to the back, which
  // makes it current.
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  // Removed before the pointers are released, so IsRouting is already false for this system while
  // those callbacks run.
  std::erase(Enabled(), this);
  ReleaseAll();
}

bool EventSystem::IsRouting() const { return current() == this && isActiveAndEnabled(); }

void EventSystem::Step(PointerId id, glm::vec2 position, PointerButton button, Phase phase, double pressTime) {
  // The pointer is taken out of the table while its events run: a callback may switch this system off,
  // which releases and clears every pointer in the table.
  Pointer pointer;
  // A Down for a pointer already in the table reuses its record, and Press then overwrites the
  // press data.
  if (auto node = pointers_.extract(id)) {
    pointer = std::move(node.mapped());
  } else if (phase == Phase::Down) {
    pointer.data.pointerId = id;
    pointer.data.button = button;
  } else {
    // Without a press there is nothing to move or release. Update relies on this: it sends an Up
    // for every idle mouse button each frame.
    return;
  }
  // An Up or Cancel also passes through Move, so the last position is stored and a drag can still
  // begin on the frame of the release.
  if (phase == Phase::Down) Press(pointer, position, pressTime);
  else Move(pointer, position);
  if (phase == Phase::Up || phase == Phase::Cancel) {
    // A cancelled pointer gets its up and end-drag events but no click.
    Release(pointer, phase == Phase::Up);
  } else if (IsRouting()) {
    pointers_.emplace(id, std::move(pointer));
  } else {
    // A callback stopped the routing while this pointer was outside the table, where ReleaseAll
    // could not reach it, so it is released here.
    Release(pointer, false);
  }
}

void EventSystem::Update() {
  if (current() != this) return;
  const std::span<const Touch> touches = Input::touches();
  for (const Touch& touch : touches) {
    // Checked for every touch, because the events of the one before may have switched systems.
    if (!IsRouting()) return;
    // A second Began for a finger already held is ignored, which keeps the first press intact.
    const bool known = pointers_.contains(touch.fingerId);
    switch (touch.phase) {
      case TouchPhase::Began:
        if (!known) Step(touch.fingerId, touch.position, PointerButton::Left, Phase::Down, touch.pressTime);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Step(touch.fingerId, touch.position, PointerButton::Left, Phase::Move); break;
      case TouchPhase::Ended: Step(touch.fingerId, touch.position, PointerButton::Left, Phase::Up); break;
      case TouchPhase::Canceled: Step(touch.fingerId, touch.position, PointerButton::Left, Phase::Cancel); break;
    }
  }
  // Fingers that vanished without an up (input cleared on pause) are dropped without a click.
  std::vector<PointerId> vanished;
  // The ids are gathered first because Step removes entries from the map being looped over.
  for (const auto& entry : pointers_) {
    const PointerId id = entry.first;  // a named copy: clang 14 cannot capture a structured binding
    const bool present =
        std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return PointerId(t.fingerId) == id; });
    if (!id.IsMouse() && !present) vanished.push_back(id);
  }
  for (PointerId id : vanished) {
    if (!IsRouting()) return;
    // Events of an earlier id may have emptied the table; Step then finds no record and returns,
    // so the zero position goes unused.
    Step(id, pointers_.contains(id) ? pointers_.at(id).data.position : glm::vec2(0.0f), PointerButton::Left, Phase::Cancel);
  }
  // While there are touches the mouse is not read at all: hover is cleared, and a held mouse
  // button keeps its record until a frame without touches.
  if (!touches.empty()) {
    hovered_ = {};
    return;
  }

  const glm::vec2 mouse(Input::mousePosition());
  UpdateHover(mouse);
  // Each button is a pointer of its own, so left and right can hold separate presses at once.
  for (int button = 0; button < InputState::kMouseButtons; ++button) {
    if (!IsRouting()) return;
    const PointerId id = PointerId::Mouse(button);
    const auto which = static_cast<PointerButton>(button);
    // If the button goes down while its record still exists, the press is kept and handled as a
    // move by the next branch.
    if (Input::GetMouseButtonDown(button) && !pointers_.contains(id))
      Step(id, mouse, which, Phase::Down, Input::state().MouseButtonPressTime(button));
    else if (Input::GetMouseButton(button)) Step(id, mouse, which, Phase::Move);
    // A release made by a focus loss is no click.
    else Step(id, mouse, which, Input::state().IsMouseButtonCanceled(button) ? Phase::Cancel : Phase::Up);
  }
}

void EventSystem::Press(Pointer& pointer, glm::vec2 position, double pressTime) {
  // The fields are filled before any event goes out, because the handlers receive this same data.
  PointerEventData& data = pointer.data;
  data.position = position;
  data.pressPosition = position;
  data.pressTime = pressTime;
  data.delta = {0.0f, 0.0f};
  data.dragging = false;
  SceneObject* target = ObjectUnder(position);
  data.pointerCurrent = target;
  // Which of the nested drag handlers takes the drag is known once the pointer moves; each hears of
  // the press (a list stops coasting under the finger).
  const std::vector<SceneObject*> chain = DragChain(target);
  // The nearest handler is only a provisional choice; Move replaces it when the drag starts.
  data.pointerDrag = chain.empty() ? nullptr : chain.front();
  for (SceneObject* drag : chain)
    Execute<IInitializePotentialDragHandler>(
        drag, std::nullopt, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
      target, EventTriggerType::PointerDown, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Something that only clicks still owns the press.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(target, EventTriggerType::PointerClick);
  // Stored after the down handlers have run, and null when nothing under the pointer takes a press
  // or a click.
  data.pointerPress = pressed;
  pointer.eligibleForClick = true;
}

void EventSystem::Move(Pointer& pointer, glm::vec2 position) {
  PointerEventData& data = pointer.data;
  data.delta = position - data.position;
  data.position = position;
  SceneObject* drag = data.pointerDrag.Get();
  // The distance is measured from the press, not from the last frame, so a slow drag adds up. With
  // a threshold of 10, a move of (6, 8) has length 10 and starts the drag.
  if (drag && !data.dragging &&
      glm::length(position - data.pressPosition) >= static_cast<float>(pixelDragThreshold)) {
    // The search starts at the handler Press stored and uses the whole way since the press as the
    // direction.
    drag = DragTaker(drag, position - data.pressPosition);
    data.pointerDrag = drag;
    data.dragging = true;
    Execute<IBeginDragHandler>(drag, EventTriggerType::BeginDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // When the drag goes to another object, the pressed one is let go now. Clearing pointerPress
    // keeps Release from sending it a second up event.
    if (SceneObject* pressed = data.pointerPress.Get(); pressed != drag) {
      Execute<IPointerUpHandler>(pressed, EventTriggerType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.pointerPress = nullptr;
      pointer.eligibleForClick = false;
    }
  }
  // Runs on the frame the drag begins too, right after OnBeginDrag, and is skipped while the
  // pointer rests. The target is fetched again because that callback may have destroyed it.
  if (data.dragging && data.delta != glm::vec2(0.0f))
    Execute<IDragHandler>(data.pointerDrag.Get(), EventTriggerType::Drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Pointer& pointer, bool allowClick) {
  PointerEventData& data = pointer.data;
  // Without a click there is no raycast, and handlers see a null pointerCurrent.
  SceneObject* under = allowClick ? ObjectUnder(data.position) : nullptr;
  data.pointerCurrent = under;
  SceneObject* pressed = data.pointerPress.Get();
  Execute<IPointerUpHandler>(pressed, EventTriggerType::PointerUp, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // The up handler may have destroyed the object, hence the second look. The click needs the
  // nearest click handler under the release point to be the pressed object, so letting go over a
  // button's child label still counts if the label takes no clicks itself.
  if (allowClick && pointer.eligibleForClick && pressed && pressed->IsAlive() &&
      FindHandler<IPointerClickHandler>(under, EventTriggerType::PointerClick) == pressed)
    Execute<IPointerClickHandler>(pressed, EventTriggerType::PointerClick,
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  if (data.dragging)
    Execute<IEndDragHandler>(data.pointerDrag.Get(), EventTriggerType::EndDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  // Reset last, because the up, click and end-drag handlers can still read these fields.
  data.dragging = false;
  data.pointerPress = nullptr;
  data.pointerDrag = nullptr;
  pointer.eligibleForClick = false;
}

void EventSystem::ReleaseAll() {
  // Moved out first: a callback may enable this system again and start new pointers.
  std::map<PointerId, Pointer> held;
  held.swap(pointers_);
  // Held pointers end as if cancelled, so switching the system off does not click anything.
  for (auto& [id, pointer] : held) Release(pointer, false);
}

}  // namespace engine
