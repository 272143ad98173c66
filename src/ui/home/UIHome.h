#pragma once
// UIHome: the bottom screen of the menu: the top bar, the genre pages of songs and the background. Each
// show starts the preview of the current song when none is playing.
#include "engine/core/Ref.h"
#include "toolkit/ui/VelBaseUI.h"
#include "ui/home/UIHomeBackground.h"
#include "ui/home/UIHomeBottom.h"
#include "ui/home/UIHomeTop.h"

namespace Ryzo::Scripts::UI::Home {

class UIHome : public Vel_Package::VelBaseUI {
 public:
  engine::Ref<Home::UIHomeBackground> uiHomeBackground;
  engine::Ref<Home::UIHomeTop> uiHomeTop;
  engine::Ref<Home::UIHomeBottom> uiHomeBottom;

  Home::UIHomeBackground* UIHomeBackground() const { return uiHomeBackground.Get(); }
  Home::UIHomeTop* UIHomeTop() const { return uiHomeTop.Get(); }
  Home::UIHomeBottom* UIHomeBottom() const { return uiHomeBottom.Get(); }

  void Initialize() override;
  void Show() override;
  void Hide() override;

  // Starts the preview of SongPlaying (loading or downloading it first) unless one is playing.
  void PlayCurrentSong();
  // Confirms the song and previews it.
  void SetAudioPlaySong();

 private:
  void FallBack();
};

}  // namespace Ryzo::Scripts::UI::Home
