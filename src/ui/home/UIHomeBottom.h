#pragma once
// UIHomeBottom: the genre tabs over a paging view with one song list per genre. The page on screen is the
// one truth: a tab scrolls to its page, and whatever brought a page in (a tab or a swipe) selects its
// tab, changes the background and plays the page's entry animation.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PageView.h"
#include "ui/home/KindButton.h"
#include "ui/home/KindScroll.h"
#include "ui/home/UIHomeChild.h"

namespace Ryzo::Scripts::UI::Home {

class UIHomeBottom : public UIHomeChild {
 public:
  static constexpr float kPageEntryDelay = 0.2f;  // seconds before a new page's rows come in
  static constexpr float kShowEntryDelay = 0.5f;  // on a show of the home screen

  engine::Ref<engine::PageView> mainScroll;
  std::vector<engine::Ref<KindScroll>> kindMusicScrolls;  // index = page
  std::vector<engine::Ref<KindButton>> kindMusicButtons;  // the tabs

  engine::PageView* MainScroll() const { return mainScroll.Get(); }
  const std::vector<engine::Ref<KindScroll>>& KindMusicScrolls() const { return kindMusicScrolls; }
  const std::vector<engine::Ref<KindButton>>& KindMusicButtons() const { return kindMusicButtons; }
  int CurrentKindMusicIndex() const { return _currentKindMusicIndex; }

  void Initialize();
  void InitMainScroll();
  void InitKindMusicButton();
  void ShowUIBottom();
  void HideUIBottom();

 private:
  void OnPageChanged(int page);
  // Keeps the lists of the pages on screen (one, or two while a swipe is under way) switched on.
  void ShowPagesInView();
  KindScroll* ScrollOf(int page) const;

  int _currentKindMusicIndex = 0;
  bool _shouldAnimScroller = false;
};

}  // namespace Ryzo::Scripts::UI::Home
