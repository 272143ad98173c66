/*
 * Lays out the rows of a scroll view and then works frame by frame from their world heights. Each
 * update measures and scales the rows, picks the nearest to the centre as focused, switches
 * visuals, reports a changed focus and finally moves or brakes the content. Jumps and glides write
 * the same content position, so the pull pauses while a glide runs. Update does nothing until
 * Initialize has run.
 */
#include "toolkit/scroll/VelVerticalScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"

namespace Vel_Package {
namespace {

using engine::RectTransform;
using engine::SceneObject;

// A finger on the screen or the first mouse button down: the player is holding the list.
bool PrimaryPointerHeld() {
  // A finger that has just lifted can still be listed in its Ended or Canceled phase, which does
  // not count as holding.
  for (const engine::Touch& touch : engine::Input::touches())
    if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) return true;
  return engine::Input::GetMouseButton(0);
}

float WorldY(const engine::Transform& transform) { return transform.position().y; }

}  // namespace

RectTransform* VelVerticalScroller::ScrollingPanel() const {
  engine::ScrollRect* scroll = scrollRect.Get();
  return scroll ? scroll->content.Get() : nullptr;
}

void VelVerticalScroller::Start() {
  if (initializeOnStart) Initialize();
}

void VelVerticalScroller::Initialize() {
  UpdateChildren(startingIndex);
  _isInitialize = true;
}

void VelVerticalScroller::UpdateChildren(int startingElementIndex) {
  _elements.clear();
  RectTransform* panel = ScrollingPanel();
  if (panel) {
    for (int i = 0; i < panel->childCount(); ++i) _elements.emplace_back(panel->GetChild(i).gameObject());
  }
  const glm::vec2 size = elementSize ? elementSize->rect().size() : glm::vec2(0.0f);
  for (size_t i = 0; i < _elements.size(); ++i) {
    auto* rect = dynamic_cast<RectTransform*>(&_elements[i]->transform());
    if (!rect) continue;
    const float index = static_cast<float>(i);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The pivot is the row's middle, hence the extra half height: with height 100 and gap 10, rows
    // 0 and 1 sit at -50 and -160.
    rect->SetLocalPosition({0.0f, -(size.y * index + spaceElement * index) - size.y / 2.0f, 0.0f});
    rect->SetSize(size);
  }
  // Replaces whatever elementShrinkage held, so a value set beforehand does not survive a layout.
  const float shrinkage = 100.0f / static_cast<float>(engine::Screen::height());
  elementShrinkage = {shrinkage, shrinkage};
  _distance.assign(_elements.size(), 0.0f);
  _distReposition.assign(_elements.size(), 0.0f);
  // If no jump follows, the focus stays at -1 and the next Update sees a change whichever row is
  // nearest.
  _focusedElementIndex = -1;
  if (startingElementIndex >= 0 && !_elements.empty())
    SnapToElement(std::min(startingElementIndex, static_cast<int>(_elements.size()) - 1));
}

float VelVerticalScroller::FocusPosition(int element) const {
  const float h = elementSize ? elementSize->rect().height : 0.0f;
  const float e = static_cast<float>(element);
  // Advances by the same height plus gap as the layout: with 100 and 10, elements 0, 1 and 2 give
  // -10, 100 and 210.
  return h * e + spaceElement * (e - 1.0f);
}

void VelVerticalScroller::SnapToElement(int element) {
  if (RectTransform* panel = ScrollingPanel())
    panel->SetAnchoredPosition({panel->anchoredPosition().x, FocusPosition(element)});
  // Recorded here so that the next Update, finding this row nearest, sees no change and raises no
  // event for the jump.
  _focusedElementIndex = element;
}

void VelVerticalScroller::SnapSlowly(int element) {
  // Keeps PullToCenter from fighting the glide over the content's position. A glide that replaces
  // another leaves this set, because the replaced one never reports its end.
  _snapping = true;
  RectTransform* panel = ScrollingPanel();
  // Before the first focus step there is no nominal position to start from: start where the content is.
  const float from =
      _focusedElementIndex >= 0 ? FocusPosition(_focusedElementIndex) : (panel ? panel->anchoredPosition().y : 0.0f);
  // The end callback may run after this component is gone, so it checks a Ref instead of using a
  // bare this.
  const engine::Ref<VelVerticalScroller> self(*this);
  _snapToElement.Start(
      *this, from, FocusPosition(element), kGlideSeconds,
      [this](float y) {
        // The glide stops with this component: this is alive here.
        if (RectTransform* content = ScrollingPanel()) content->SetAnchoredPosition({content->anchoredPosition().x, y});
      },
      [self] {
        if (self) self->_snapping = false;
      });
}

void VelVerticalScroller::Update() {
  if (!_isInitialize || _elements.empty() || !center) return;
  const int previous = _focusedElementIndex;
  const float centerY = WorldY(*center);
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < _elements.size(); ++i) {
    SceneObject* element = _elements[i].Get();
    if (!element) continue;
    _distReposition[i] = centerY - WorldY(element->transform());
    _distance[i] = std::abs(_distReposition[i]);
    const float d = _distance[i];
    // The scale is 1 at the centre and falls with distance, down to minScale. With a shrinkage of
    // 0.1, distance 1 gives about 0.91, while distance 2 gives 0.83 and is held at the default
    // floor of 0.85.
    element->transform().SetLocalScale({std::max(minScale.x, 1.0f / (elementShrinkage.x * d + 1.0f)),
                                        std::max(minScale.y, 1.0f / (elementShrinkage.y * d + 1.0f)), 1.0f});
    nearest = std::min(nearest, d);
  }
  // Needs its own pass, since the smallest distance is known only after the first loop. When two
  // rows tie within 0.001, the later one wins.
  for (size_t i = 0; i < _elements.size(); ++i)
    if (_elements[i] && std::abs(nearest - _distance[i]) < 0.001f) _focusedElementIndex = static_cast<int>(i);
  if (_focusedElementIndex < 0 || _focusedElementIndex >= static_cast<int>(_elements.size())) return;
  ShowVisuals();
  if (_focusedElementIndex != previous && usingOnFocusChangedEvent) OnFocusChanged.Invoke(_focusedElementIndex);
  if (!PrimaryPointerHeld() && !_snapping) PullToCenter();
  if (stopMomentumOnEnd && scrollRect) StopMomentumPastEnds();
}

void VelVerticalScroller::ShowVisuals() {
  const int f = _focusedElementIndex;
  for (size_t i = 0; i < _elements.size(); ++i) {
    SceneObject* element = _elements[i].Get();
    if (!element || element->transform().childCount() == 0) continue;
    const int index = static_cast<int>(i);
    // One row above the focus and numberOfElementShow below it: with focus 5 and the default 4,
    // rows 4 to 9 are on.
    const bool shown = index == f - 1 || (index >= f && index <= f + numberOfElementShow);
    element->transform().GetChild(0).gameObject().SetActive(shown);
  }
}

float VelVerticalScroller::ContentOffsetToCenter(int element) const {
  RectTransform* panel = ScrollingPanel();
  const engine::Transform* space = panel ? panel->parent() : nullptr;
  glm::vec3 target = center->position();
  glm::vec3 at = _elements[static_cast<size_t>(element)]->transform().position();
  // Anchored positions are in the units of the panel's parent, so both points are converted before
  // subtracting; a world difference would be off under a scaled canvas. The caller must have
  // checked that the element still exists.
  if (space) {
    target = space->InverseTransformPoint(target);
    at = space->InverseTransformPoint(at);
  }
  return target.y - at.y;
}

void VelVerticalScroller::PullToCenter() {
  RectTransform* panel = ScrollingPanel();
  if (!panel || !_elements[static_cast<size_t>(_focusedElementIndex)]) return;
  // Momentum would push the row past the centre the pull is settling it on.
  scrollRect->StopMovement();
  const float rate = kPullRatePerMultiplier * std::max(timeMultiplier, 0.0f);
  // Exponential decay makes the pull independent of frame rate: one frame at 30 per second leaves
  // 1/36 of the distance by default, as two frames at 60 do. A multiplier of zero or less gives
  // weight 0, and the content stays put.
  const float weight = 1.0f - std::exp(-rate * engine::Time::deltaTime());
  const glm::vec2 position = panel->anchoredPosition();
  panel->SetAnchoredPosition({position.x, position.y + weight * ContentOffsetToCenter(_focusedElementIndex)});
}

void VelVerticalScroller::StopMomentumPastEnds() {
  const SceneObject* first = _elements.front().Get();
  const SceneObject* last = _elements.back().Get();
  const float centerY = WorldY(*center);
  // Rows run downwards, so a first row below the centre, or a last row above it, means the list
  // has been carried past its end.
  if ((first && WorldY(first->transform()) < centerY) || (last && WorldY(last->transform()) > centerY))
    scrollRect->StopMovement();
}

}  // namespace Vel_Package
