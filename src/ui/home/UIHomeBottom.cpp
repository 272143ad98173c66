#include "ui/home/UIHomeBottom.h"

#include <cmath>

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
  for (const auto& scroll : kindMusicScrolls)
    if (scroll) scroll->Initialize();
  if (!mainScroll) return;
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
    button->SetOnClick([this, page = button->IndexPage()](bool on) {
      if (on && page != _currentKindMusicIndex && mainScroll) mainScroll->ScrollToPage(page);
    });
  }
}

void UIHomeBottom::OnPageChanged(int page) {
  ShowPagesInView();
  if (KindScroll* scroll = ScrollOf(page)) scroll->ShowScrollerAnim(kPageEntryDelay);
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
  const float at = -content->anchoredPosition().x / width;
  for (int page = 0; page < mainScroll->pageCount(); ++page) {
    engine::RectTransform* rect = mainScroll->GetPage(page);
    if (!rect || rect->childCount() == 0) continue;
    const bool inView = std::abs(static_cast<float>(page) - at) < 1.0f;
    engine::SceneObject& list = rect->GetChild(0).gameObject();
    if (list.activeSelf() != inView) list.SetActive(inView);
  }
}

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
