/*
 * Keeps the genre tabs, the background and the song lists in step with the paging view. Tabs and
 * MovePage only ask mainScroll to scroll; its page-change event leads to OnPageChanged, which does
 * the rest. Its value-change event leads to ShowPagesInView, which switches lists on and off as
 * pages slide by. InitMainScroll must run before the first ShowUIBottom, since it arms the entry
 * animation.
 */
#include "ui/home/UIHomeBottom.h"

#include <algorithm>
#include <cmath>

#include "audio/SongInfo.h"
#include "ui/home/UIHome.h"
#include "ui/home/UIHomeBackground.h"

namespace Ryzo::Scripts::UI::Home {

void UIHomeBottom::Initialize() {
  InitMainScroll();
  InitKindMusicButton();
}

KindScroll* UIHomeBottom::ScrollOf(int page) const {
  return page >= 0 && page < static_cast<int>(kindMusicScrolls.size())
             ? kindMusicScrolls[static_cast<std::size_t>(page)].Get()
             : nullptr;
}

void UIHomeBottom::InitMainScroll() {
  if (mainScroll) mainScroll->ArrangePages();
  _currentKindMusicIndex = 0;
  _shouldAnimScroller = true;
  for (std::size_t page = 0; page < kindMusicScrolls.size(); ++page) {
    KindScroll* scroll = kindMusicScrolls[page].Get();
    if (!scroll) continue;
    // Runs before the listener below is added, so a focus change raised during this first set-up
    // announces nothing.
    scroll->Initialize();
    if (scroll->verticalScroller)
      scroll->verticalScroller->onFocusChanged.AddListener(*this, [this, page = static_cast<int>(page)](int) {
        // A list on another page stays silent; OnPageChanged announces its selection when that
        // page arrives.
        if (mainScroll && mainScroll->currentPage() == page) AnnounceSelection();
      });
  }
  if (!mainScroll) return;
  // Switches off the page's first child, the list, and leaves the page's own rect alone, because
  // ShowPagesInView measures pages.
  for (int page = 1; page < mainScroll->pageCount(); ++page)
    if (engine::RectTransform* rect = mainScroll->GetPage(page); rect && rect->childCount() > 0)
      rect->GetChild(0).gameObject().SetActive(false);
  mainScroll->onPageChanged.AddListener(*this, [this](int page) { OnPageChanged(page); });
  mainScroll->onValueChanged.AddListener(*this, [this](glm::vec2) { ShowPagesInView(); });
}

void UIHomeBottom::InitKindMusicButton() {
  for (const auto& button : kindMusicButtons) {
    if (!button) continue;
    button->Initialize();
    // OnPageChanged updates _currentKindMusicIndex before it turns a tab on, so a callback raised
    // by that finds its page already current and starts no second scroll.
    button->SetOnClick([this, page = button->IndexPage()](bool on) {
      if (on && page != _currentKindMusicIndex && mainScroll) mainScroll->ScrollToPage(page);
    });
  }
}

engine::UIEvent<std::string_view, int>& UIHomeBottom::Selected() {
  static engine::UIEvent<std::string_view, int> event;
  return event;
}

void UIHomeBottom::AnnounceSelection() const {
  // Asks the view first because OnPageChanged calls this while _currentKindMusicIndex still holds
  // the old page.
  const int page = mainScroll ? mainScroll->currentPage() : _currentKindMusicIndex;
  const KindScroll* scroll = ScrollOf(page);
  const int focused = scroll && scroll->verticalScroller ? scroll->verticalScroller->FocusedElementIndex() : -1;
  // A page without a scroll or scroller gives -1 above, so this test also guards the use of
  // scroll.
  if (focused < 0 || focused >= static_cast<int>(scroll->HomeSongs().size())) return;
  if (const SongHome* row = scroll->HomeSongs()[static_cast<std::size_t>(focused)].Get(); row && row->SongInfo())
    Selected().Invoke(row->SongInfo()->AssetID(), page);
}

void UIHomeBottom::OnPageChanged(int page) {
  ShowPagesInView();
  AnnounceSelection();
  if (KindScroll* scroll = ScrollOf(page)) scroll->ShowScrollerAnim(kPageEntryDelay);
  // For the page already current, the announcement and the entry animation above still run; only
  // the background and tab changes are skipped.
  if (page == _currentKindMusicIndex) return;
  if (UIHome* home = Main(); home && home->UIHomeBackground()) home->UIHomeBackground()->ChangeBackground(page);
  _currentKindMusicIndex = page;
  for (const auto& button : kindMusicButtons)
    if (button && button->IndexPage() == page && button->thisToggle && !button->thisToggle->isOn())
      button->thisToggle->SetIsOn(true);
}

void UIHomeBottom::ShowPagesInView() {
  if (!mainScroll || mainScroll->pageCount() == 0) return;
  engine::RectTransform* content = mainScroll->content.Get();
  const engine::RectTransform* first = mainScroll->GetPage(0);
  const float width = first ? first->rect().width : 0.0f;
  if (!content || width <= 0) return;
  // The scroll position in pages: with a width of 1000 and the content at x = -1500 this is 1.5,
  // so pages 1 and 2 are on. At exactly 1.0 only page 1 is, because the comparison below is
  // strict.
  const float at = -content->anchoredPosition().x / width;
  for (int page = 0; page < mainScroll->pageCount(); ++page) {
    engine::RectTransform* rect = mainScroll->GetPage(page);
    if (!rect || rect->childCount() == 0) continue;
    const bool inView = std::abs(static_cast<float>(page) - at) < 1.0f;
    engine::SceneObject& list = rect->GetChild(0).gameObject();
    // This runs on each scroll movement, so SetActive is called only when the state differs.
    if (list.activeSelf() != inView) list.SetActive(inView);
  }
}

void UIHomeBottom::MoveSelection(int step) {
  KindScroll* scroll = ScrollOf(mainScroll ? mainScroll->currentPage() : _currentKindMusicIndex);
  SongVerticalScroller* scroller = scroll ? scroll->verticalScroller.Get() : nullptr;
  if (!scroller || scroller->IsSnapping() || scroll->HomeSongs().empty()) return;
  const int last = static_cast<int>(scroll->HomeSongs().size()) - 1;
  // With ten rows, row 8 selected and a step of 3, the target is clamped from 11 to 9. From row 9
  // the same step changes nothing, so the preview is not selected again.
  const int target = std::clamp(scroller->FocusedElementIndex() + step, 0, last);
  if (target == scroller->FocusedElementIndex()) return;
  scroll->HomeSongs()[static_cast<std::size_t>(target)]->OnSelectSongButtonClick();
  scroller->SnapSlowly(target);
}

void UIHomeBottom::MovePage(int step) {
  if (!mainScroll || mainScroll->pageCount() == 0) return;
  const int target = std::clamp(mainScroll->currentPage() + step, 0, mainScroll->pageCount() - 1);
  if (target != mainScroll->currentPage()) mainScroll->ScrollToPage(target);
}

void UIHomeBottom::PlaySelected() {
  KindScroll* scroll = ScrollOf(mainScroll ? mainScroll->currentPage() : _currentKindMusicIndex);
  const int focused = scroll && scroll->verticalScroller ? scroll->verticalScroller->FocusedElementIndex() : -1;
  if (focused >= 0 && focused < static_cast<int>(scroll->HomeSongs().size()))
    scroll->HomeSongs()[static_cast<std::size_t>(focused)]->OnPlayButtonClick();
}

bool UIHomeBottom::IsOverSongList(glm::vec2 pixels) const {
  const auto* view = mainScroll ? dynamic_cast<const engine::RectTransform*>(&mainScroll->transform()) : nullptr;
  return view && view->WorldRect().Contains(pixels);
}

// Plays the entry animation once per arming: InitMainScroll and HideUIBottom set the flag, so a
// second show without a hide between them does not replay it.
void UIHomeBottom::ShowUIBottom() {
  if (!_shouldAnimScroller) return;
  _shouldAnimScroller = false;
  if (KindScroll* scroll = ScrollOf(_currentKindMusicIndex)) scroll->ShowScrollerAnim(kShowEntryDelay);
}

void UIHomeBottom::HideUIBottom() {
  if (KindScroll* scroll = ScrollOf(_currentKindMusicIndex)) scroll->HideScrollerAnim(0);
  _shouldAnimScroller = true;
}

}  // namespace Ryzo::Scripts::UI::Home
