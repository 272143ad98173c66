#pragma once
// KindScroll: one genre page: a vertical list of song rows built from the catalogue at start-up, in
// catalogue order, driven by its centring scroller.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "ui/home/ScrollMusicKind.h"
#include "ui/home/SongHome.h"
#include "ui/home/SongVerticalScroller.h"

namespace Ryzo::Scripts::UI::Home {

class KindScroll : public engine::Component {
 public:
  engine::Ref<engine::Transform> contentOfScroll;  // the rows' parent
  engine::Ref<SongVerticalScroller> verticalScroller;
  ScrollMusicKind scrollMusicKind = ScrollMusicKind::All;
  engine::Template<SongHome> songHomeTemplate;  // copied for every song

  const std::vector<engine::Ref<SongHome>>& HomeSongs() const { return _homeSongs; }

  void Initialize();
  // Rows from the selected one down come in one after another, starting baseDelayTime seconds from now.
  void ShowScrollerAnim(float baseDelayTime);
  void HideScrollerAnim(float baseDelayTime);

  // Seconds after baseDelayTime at which the i-th row below the selected one comes in.
  static float EntryDelay(int i);

 private:
  std::vector<engine::Ref<SongHome>> _homeSongs;
};

}  // namespace Ryzo::Scripts::UI::Home
