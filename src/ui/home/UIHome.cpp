/*
 * Brings the home screen up by passing each step on to the background, top bar and bottom part
 * that are set, then makes sure a song is previewing. PlayCurrentSong takes SongPlaying, or looks
 * it up by PlayingSongID, and hands it to SongPreview::Load. The callback then either confirms and
 * plays the song through SetAudioPlaySong or returns to the last confirmed one through FallBack.
 */
#include "ui/home/UIHome.h"

#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "manager/GamePref.h"
#include "ui/home/SongPreview.h"
#include "ui/home/UIHomeBackground.h"
#include "ui/home/UIHomeBottom.h"
#include "ui/home/UIHomeTop.h"

namespace Ryzo::Scripts::UI::Home {

namespace {
using Manager::GamePref;
}  // namespace

void UIHome::Initialize() {
  if (uiHomeBackground) uiHomeBackground->Initialize();
  if (uiHomeTop) uiHomeTop->Initialize();
  if (uiHomeBottom) {
    uiHomeBottom->InitMainScroll();
    uiHomeBottom->InitKindMusicButton();
  }
}

void UIHome::Show() {
  CheckShowTemplate();
  ShowTemplate();
  if (uiHomeBackground) uiHomeBackground->SetPlayParticle(true);
  if (uiHomeTop) uiHomeTop->ShowUITop();
  if (uiHomeBottom) uiHomeBottom->ShowUIBottom();
  PlayCurrentSong();
}

void UIHome::Hide() {
  CheckHideTemplate();
  if (uiHomeTop) uiHomeTop->HideUITop();
  if (uiHomeBottom) uiHomeBottom->HideUIBottom();
  HideTemplate();
}

// The id stored here is the one FallBack goes back to.
void UIHome::SetAudioPlaySong() {
  GamePref::SetCurrentPlayingSongID(GamePref::PlayingSongID());
  if (auto* audio = Audio::AudioManager::Instance()) audio->PlayBGMSong(GamePref::SongPlaying(), true);
}

void UIHome::PlayCurrentSong() {
  if (auto* audio = Audio::AudioManager::Instance(); audio && audio->IsPlayingBGMSong()) return;
  if (!GamePref::SongPlaying())
    GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(GamePref::PlayingSongID()));
  const auto song = GamePref::SongPlaying();
  if (!song) return;
  // The result may arrive once the screen is hidden, so nothing is played or changed unless it
  // still shows.
  SongPreview::Load(song, [self = engine::Ref<UIHome>(this)](bool playable, SongPreview::Source source) {
    if (!self || !self->IsShow()) return;
    if (!playable) {
      self->FallBack();
      return;
    }
    self->SetAudioPlaySong();
    if (source != SongPreview::Source::Download) GamePref::SetRandomMap();
  });
}

// Plays only if the song is playable at once; it starts no second load, so a failure cannot loop.
void UIHome::FallBack() {
  GamePref::SetPlayingSongID(GamePref::CurrentPlayingSongID());
  GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(GamePref::PlayingSongID()));
  if (const auto& song = GamePref::SongPlaying(); song && SongPreview::IsPlayable(*song)) SetAudioPlaySong();
}

}  // namespace Ryzo::Scripts::UI::Home
