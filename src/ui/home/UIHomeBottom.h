#pragma once
// UIHomeBottom: the genre tabs over a paging view with one song list per genre. The page on screen is the
// one truth: a tab scrolls to its page, and whatever brought a page in (a tab or a swipe) selects its
// tab, changes the background and plays the page's entry animation.
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIEvent.h"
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

  // Raised with the song's id and the page whenever the selected row of the page on screen changes, and
  // when another page comes on screen.
  static engine::UIEvent<std::string_view, int>& Selected();

  // Keys and wheel: the row step rows away from the selected one is selected as a tap on it would
  // (glide, preview); the page step pages away is shown as its tab would; the selected row is played.
  // Each stops at the ends of its list.
  void MoveSelection(int step);
  void MovePage(int step);
  void PlaySelected();
  // True when the point (pixels) lies over the song lists.
  bool IsOverSongList(glm::vec2 pixels) const;

 private:
  void OnPageChanged(int page);
  void AnnounceSelection() const;
  // Keeps the lists of the pages on screen (one, or two while a swipe is under way) switched on.
  void ShowPagesInView();
  KindScroll* ScrollOf(int page) const;

  int _currentKindMusicIndex = 0;
  bool _shouldAnimScroller = false;
};

}  // namespace Ryzo::Scripts::UI::Home
