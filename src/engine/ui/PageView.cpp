/*
 * Turns a scroll view's free horizontal drag into whole-page movement. Pages sit at multiples of
 * the viewport width, so the negated content x divided by that width reads as a page number. A
 * release picks a page from that number and the speed, then ScrollToPage starts a glide that
 * LateUpdate advances. The base class's LateUpdate is called only during a drag.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace engine {

PageView::PageView() { vertical = false; }

int PageView::pageCount() const { return content ? content->childCount() : 0; }

RectTransform* PageView::GetPage(int index) const {
  if (index < 0 || index >= pageCount()) return nullptr;
  return dynamic_cast<RectTransform*>(&content->GetChild(index));
}

float PageView::PageWidth() const {
  const RectTransform* view = View();
  return view ? view->rect().width : 0.0f;
}

float PageView::PagePosition() const {
  const float width = PageWidth();
  return content && width > 0.0f ? -content->anchoredPosition().x / width : 0.0f;
}

void PageView::SetContentX(float x) {
  if (!content) return;
  content->SetAnchoredPosition({x, content->anchoredPosition().y});
  onValueChanged.Invoke(normalizedPosition());
}

void PageView::ArrangePages() {
  RectTransform* panel = content.Get();
  if (!panel) return;
  const float width = PageWidth();
  const int count = pageCount();
  // Anchored to the left edge and stretched in height, so the size delta alone sets the width.
  // Three pages of 400 make a panel of 1200; page 2 sits at 800 and shows at content x -800.
  panel->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  panel->SetPivot({0.0f, 0.5f});
  panel->SetSizeDelta({width * static_cast<float>(count), 0.0f});
  for (int i = 0; i < count; ++i) {
    if (RectTransform* page = GetPage(i)) {
      page->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
      page->SetPivot({0.0f, 0.5f});
      page->SetSizeDelta({width, 0.0f});
      page->SetAnchoredPosition({width * static_cast<float>(i), 0.0f});
    }
  }
  arrangedWidth_ = width;
  gliding_ = false;
  // Clamped here and not through Select, so losing the last page moves the view without raising
  // onPageChanged.
  currentPage_ = std::clamp(currentPage_, 0, std::max(count - 1, 0));
  SetContentX(-width * static_cast<float>(currentPage_));
}

void PageView::Select(int page) {
  if (page == currentPage_) return;
  currentPage_ = page;
  onPageChanged.Invoke(page);
}

void PageView::ScrollToPage(int page, bool animated) {
  if (!content || pageCount() == 0) return;
  page = std::clamp(page, 0, pageCount() - 1);
  const float target = -PageWidth() * static_cast<float>(page);
  StopMovement();
  if (animated && snapSeconds > 0.0f) {
    gliding_ = true;
    // Starting from the present x lets a release or an interrupted glide carry on without a jump.
    glideFrom_ = content->anchoredPosition().x;
    glideTo_ = target;
    glideTime_ = 0.0f;
  } else {
    gliding_ = false;
    SetContentX(target);
  }
  // Comes last, so a handler that calls ScrollToPage again has its own target stand.
  Select(page);
}

void PageView::OnInitializePotentialDrag(const PointerEventData&) {
  // A press alone must not stop a glide: nothing would then carry the view onto a page. A drag takes
  // the content over from wherever the glide has got to.
}

void PageView::OnEndDrag(const PointerEventData& data) {
  const bool wasDragging = isDragging();
  ScrollRect::OnEndDrag(data);
  if (!wasDragging || isDragging()) return;
  const float position = PagePosition();
  const float speed = velocity().x;  // negative: the pages move left, towards the later ones
  // At width 400 and content x -520 the position is 1.3: a slow release returns to page 1, a fling
  // at -600 goes on to 2, one at 600 back to 1. ScrollToPage clamps a result past either end.
  int page = static_cast<int>(std::lround(position));
  if (speed <= -flingSpeed)
    page = static_cast<int>(std::floor(position)) + 1;
  else if (speed >= flingSpeed)
    page = static_cast<int>(std::ceil(position)) - 1;
  ScrollToPage(page, true);
}

void PageView::OnDisable() {
  const bool moving = gliding_ || isDragging();
  const int page = gliding_
                       ? currentPage_
                       : std::clamp(static_cast<int>(std::lround(PagePosition())), 0, std::max(pageCount() - 1, 0));
  ScrollRect::OnDisable();
  if (moving) ScrollToPage(page, false);
}

void PageView::LateUpdate() {
  if (isDragging()) {
    // Follows the finger and measures its speed for the release.
    ScrollRect::LateUpdate();
    return;
  }
  if (arrangedWidth_ > 0.0f && PageWidth() != arrangedWidth_) ArrangePages();
  if (!gliding_ || !content) return;
  glideTime_ += Time::unscaledDeltaTime();
  const float t = std::min(glideTime_ / snapSeconds, 1.0f);
  gliding_ = t < 1.0f;
  // The last step writes glideTo_ itself, so no rounding leaves the page off its edge.
  SetContentX(gliding_ ? glideFrom_ + (glideTo_ - glideFrom_) * tween::EvaluateEase(tween::Ease::OutCubic, t)
                       : glideTo_);
}

}  // namespace engine
