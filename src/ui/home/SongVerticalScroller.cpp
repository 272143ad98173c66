#include "ui/home/SongVerticalScroller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "toolkit/scroll/VelVerticalScroller.h"
#include "ui/home/SongHome.h"

namespace Ryzo::Scripts::UI::Home {

namespace {

using engine::RectTransform;

bool PrimaryPointerHeld() {
  for (const engine::Touch& touch : engine::Input::touches())
    if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) return true;
  return engine::Input::GetMouseButton(0);
}

glm::vec2 SizeOf(const engine::Ref<RectTransform>& rect) { return rect ? rect->rect().size() : glm::vec2(0.0f); }

}  // namespace

RectTransform* SongVerticalScroller::ContentPanel() const { return scrollRect ? scrollRect->content.Get() : nullptr; }

void SongVerticalScroller::Initialize() {
  UpdateChildren();
  _focusedElementIndex = 0;
  _isInitialize = true;
}

void SongVerticalScroller::UpdateChildren() {
  _elements.clear();
  _songElements.clear();
  _rectElements.clear();
  if (RectTransform* panel = ContentPanel())
    for (int i = 0; i < panel->childCount(); ++i) {
      engine::SceneObject& element = panel->GetChild(i).gameObject();
      _elements.emplace_back(element);
      _songElements.emplace_back(element.GetComponent<SongHome>());
      _rectElements.emplace_back(dynamic_cast<RectTransform*>(&element.transform()));
    }
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    if (RectTransform* rect = _rectElements[i].Get()) {
      rect->SetPivot({0.5f, 1.0f});
      rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
      rect->SetSize(SizeOf(noneCenterElement));
    }
    if (SongHome* row = _songElements[i].Get()) row->SetSelectStatusRender(false);
  }
  const float shrinkage = 100.0f / static_cast<float>(engine::Screen::height());
  elementShrinkage = {shrinkage, shrinkage};
  _distance.assign(_elements.size(), 0.0f);
  _distReposition.assign(_elements.size(), 0.0f);
  _focusedElementIndex = -1;
  _windowFirst = _windowLast = -1;
}

float SongVerticalScroller::CenterY() const { return centerElement->position().y; }

float SongVerticalScroller::MiddleY(std::size_t index) const {
  const RectTransform* rect = _rectElements[index].Get();
  // The row's middle, not its top edge, is what sits on the centre line.
  return rect ? rect->position().y - rect->rect().height * 0.5f * rect->lossyScale().y : 0.0f;
}

int SongVerticalScroller::NearestRow(float centerY) const {
  // The layout stacks the rows downwards in index order, so their middles fall as the index grows.
  std::size_t low = 0, high = _rectElements.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (MiddleY(mid) > centerY)
      low = mid + 1;
    else
      high = mid;
  }
  if (low == _rectElements.size()) return static_cast<int>(low) - 1;
  if (low > 0 && std::abs(MiddleY(low - 1) - centerY) < std::abs(MiddleY(low) - centerY))
    return static_cast<int>(low) - 1;
  return static_cast<int>(low);
}

void SongVerticalScroller::Update() {
  if (!_isInitialize || _elements.empty() || !centerElement) return;
  const int previous = _focusedElementIndex;
  const float centerY = CenterY();
  const int count = static_cast<int>(_elements.size());
  // Only the rows about the centre change from frame to frame: the window around the nearest row, and
  // last frame's window so the rows leaving it settle. The first pass sets every row once.
  int first = 0, last = count - 1;
  if (_windowFirst >= 0) {
    const int near = NearestRow(centerY);
    first = std::max(0, std::min(near - kWindowMargin, _windowFirst));
    last = std::min(count - 1, std::max(near + numberOfElementShowing + kWindowMargin, _windowLast));
  }
  float nearest = std::numeric_limits<float>::max();
  for (int i = first; i <= last; ++i) {
    RectTransform* rect = _rectElements[static_cast<std::size_t>(i)].Get();
    if (!rect) continue;
    const std::size_t at = static_cast<std::size_t>(i);
    _distReposition[at] = centerY - MiddleY(at);
    _distance[at] = std::abs(_distReposition[at]);
    const float d = _distance[at];
    rect->SetLocalScale({std::max(minScale.x, 1.0f / (elementShrinkage.x * d + 1.0f)),
                         std::max(minScale.y, 1.0f / (elementShrinkage.y * d + 1.0f)), 1.0f});
    nearest = std::min(nearest, d);
  }
  for (int i = first; i <= last; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const bool selected = std::abs(nearest - _distance[at]) < 0.001f;
    if (RectTransform* rect = _rectElements[at].Get()) {
      const glm::vec2 size = SizeOf(selected ? centerElement : noneCenterElement);
      if (rect->rect().size() != size) rect->SetSize(size);
    }
    if (SongHome* row = _songElements[at].Get(); row && row->IsSelectedInScrollView() != selected)
      row->SetSelectStatusRender(selected);
    if (selected) _focusedElementIndex = i;
  }
  if (_focusedElementIndex < 0 || _focusedElementIndex >= count) return;
  if (_focusedElementIndex != previous) {
    if (layoutGroup) layoutGroup->LayoutNow();
    if (SongHome* row = _songElements[static_cast<std::size_t>(_focusedElementIndex)].Get()) row->SetPlayAnimText();
    onFocusChanged.Invoke(_focusedElementIndex);
  }
  ShowVisuals(first, last);
  _windowFirst = std::max(0, _focusedElementIndex - kWindowMargin);
  _windowLast = std::min(count - 1, _focusedElementIndex + numberOfElementShowing + kWindowMargin);
  if (!PrimaryPointerHeld() && !_snapping) PullToCenter();
  if (stopMomentumOnEnd) StopMomentumPastEnds();
}

void SongVerticalScroller::ShowVisuals(int first, int last) {
  const int f = _focusedElementIndex;
  for (int index = first; index <= last; ++index) {
    engine::SceneObject* element = _elements[static_cast<std::size_t>(index)].Get();
    if (!element || element->transform().childCount() == 0) continue;
    const bool shown = index == f - 1 || (index >= f && index <= f + numberOfElementShowing);
    engine::SceneObject& visuals = element->transform().GetChild(0).gameObject();
    if (visuals.activeSelf() != shown) visuals.SetActive(shown);
  }
}

void SongVerticalScroller::PullToCenter() {
  RectTransform* panel = ContentPanel();
  if (!panel || !scrollRect) return;
  // A fling coasts through the list; the pull settles the row it slows down on.
  if (std::abs(scrollRect->velocity().y) > kRestSpeed) return;
  scrollRect->StopMovement();
  const engine::Transform* space = panel->parent();
  const float offset = _distReposition[static_cast<std::size_t>(_focusedElementIndex)];
  // World distance into the content's units, so the pull reads alike on any screen size.
  const float scale = space ? space->lossyScale().y : 1.0f;
  const float rate = Vel_Package::VelVerticalScroller::kPullRatePerMultiplier * std::max(timeMultiplier, 0.0f);
  const float weight = 1.0f - std::exp(-rate * engine::Time::deltaTime());
  const glm::vec2 position = panel->anchoredPosition();
  panel->SetAnchoredPosition({position.x, position.y + weight * offset / (scale > 0 ? scale : 1.0f)});
}

void SongVerticalScroller::StopMomentumPastEnds() {
  const RectTransform* first = _rectElements.front().Get();
  const RectTransform* last = _rectElements.back().Get();
  const float centerY = CenterY();
  if ((first && first->position().y < centerY) || (last && last->position().y > centerY)) scrollRect->StopMovement();
}

void SongVerticalScroller::SnapSlowly(int elementIndex) {
  RectTransform* panel = ContentPanel();
  if (!panel || elementIndex < 0 || elementIndex >= static_cast<int>(_rectElements.size())) return;
  // The content's y that centres the row once it is the selected one: every row above it is then of the
  // other rows' size (the padding puts the first row on the centre line). Measured from today's layout
  // instead, the glide would overshoot by the selected row's extra height once the focus moves on.
  const float step = SizeOf(noneCenterElement).y + (layoutGroup ? layoutGroup->spacing : 0.0f);
  const float to = static_cast<float>(elementIndex) * step;
  _snapping = true;
  const engine::Ref<SongVerticalScroller> self(*this);
  _snapToElement.Start(
      *this, panel->anchoredPosition().y, to, kGlideSeconds,
      [this](float y) {
        if (RectTransform* content = ContentPanel()) content->SetAnchoredPosition({content->anchoredPosition().x, y});
      },
      [self] {
        if (self) self->_snapping = false;
      });
}

}  // namespace Ryzo::Scripts::UI::Home
