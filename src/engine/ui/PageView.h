#pragma once
// PageView: a horizontal scroll view that shows one page at a time. The pages are the content panel's
// children; ArrangePages gives each the viewport's size and lays them side by side from the left. A drag
// moves the pages with the finger (stretching past either end); on release they glide to the nearest
// page, or on to the neighbour in the direction of a fling. The view never rests between pages: a
// press alone leaves a glide running, and switching the view off lands it on its page at once.
// onPageChanged is raised with the new index as soon as a release or ScrollToPage picks a page other
// than the current one.
#include "engine/ui/ScrollRect.h"

namespace engine {

class PageView : public ScrollRect {
 public:
  PageView();

  float snapSeconds = 0.25f;   // length of the glide onto a page, unscaled seconds
  float flingSpeed = 500.0f;   // content units per second past which a release turns the page
  UIEvent<int> onPageChanged;  // the new page's index

  int currentPage() const { return currentPage_; }
  int pageCount() const;
  // The page's rectangle, or null when there is no such page.
  RectTransform* GetPage(int index) const;

  // Sizes and places the pages; the current page (clamped to the pages there are) is shown at once.
  // Again whenever pages are added or removed; a change of the viewport's width re-arranges by itself.
  void ArrangePages();
  // Moves to the page (clamped to the pages there are): gliding, or at once.
  void ScrollToPage(int page, bool animated = true);

  void OnInitializePotentialDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  float PageWidth() const;
  // The page the content shows now, fractional between pages.
  float PagePosition() const;
  void SetContentX(float x);
  // Makes page current, raising onPageChanged when it is a new one.
  void Select(int page);

  int currentPage_ = 0;
  bool gliding_ = false;
  float glideFrom_ = 0.0f;  // content x, layout units
  float glideTo_ = 0.0f;
  float glideTime_ = 0.0f;      // seconds into the glide
  float arrangedWidth_ = 0.0f;  // page width at the last arrangement; 0 before the first
};

}  // namespace engine
