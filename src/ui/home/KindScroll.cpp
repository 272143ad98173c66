/*
 * Builds the page's rows, hands them to the scroller and staggers their entrance. Initialize fills
 * _homeSongs once, and the show and hide animations then walk it from the focused row down,
 * leaving the rows above alone.
 */
#include "ui/home/KindScroll.h"

#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "ui/home/SongHomeAnimatedObject.h"

namespace Ryzo::Scripts::UI::Home {

// Rows 0 to 8 come 0.075 s apart, so row 8 starts at 0.6 s. Row 9 starts at 0.6 + 0.225 = 0.825 s,
// and later ones follow 0.025 s apart.
float KindScroll::EntryDelay(int i) {
  return i <= 8 ? 0.075f * static_cast<float>(i) : 0.6f + 0.025f * static_cast<float>(i);
}

void KindScroll::Initialize() {
  if (Audio::SongList::Instance() && contentOfScroll && songHomeTemplate) {
    int count = 0;
    for (const auto& song : Audio::SongList::SongInfos()) {
      if (!Lists(scrollMusicKind, song->MusicKind())) continue;
      SongHome& row = engine::Instantiate(songHomeTemplate, contentOfScroll.Get());
      row.gameObject().SetName("Song " + song->SongName());
      row.Initialize(song);
      // Counts listed songs, not catalogue positions, so the index matches the row's place in
      // _homeSongs and is what SnapSlowly expects.
      row.SetIndex(count++);
      _homeSongs.emplace_back(&row);
    }
  }
  if (!verticalScroller) return;
  // Must follow the loop above: the scroller collects the content's children here.
  verticalScroller->Initialize();
  for (const auto& row : _homeSongs)
    row->AddEventPreviewButton([scroller = verticalScroller, index = row->Index()] {
      if (scroller) scroller->SnapSlowly(index);
    });
}

void KindScroll::ShowScrollerAnim(float baseDelayTime) {
  // The scroller's focus is -1 until a row has been focused; the first row then stands in.
  const int focused = verticalScroller ? std::max(0, verticalScroller->FocusedElementIndex()) : 0;
  for (int i = 0; focused + i < static_cast<int>(_homeSongs.size()); ++i)
    if (auto* anim = _homeSongs[static_cast<std::size_t>(focused + i)]->animatedObject.Get())
      anim->ShowTweenAnim(baseDelayTime + EntryDelay(i));
}

void KindScroll::HideScrollerAnim(float baseDelayTime) {
  const int focused = verticalScroller ? std::max(0, verticalScroller->FocusedElementIndex()) : 0;
  for (int i = focused; i < static_cast<int>(_homeSongs.size()); ++i)
    if (auto* anim = _homeSongs[static_cast<std::size_t>(i)]->animatedObject.Get()) anim->HideTweenAnim(baseDelayTime);
}

}  // namespace Ryzo::Scripts::UI::Home
