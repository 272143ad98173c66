/*
 * Binds a row to its song and turns taps into a preview or a run. A preview goes from
 * StartPendingPreview through PlaySongWithDelay and SongPreview::Load to SetAudioPlaySong, which
 * starts the music; the discs follow preview events, not the taps. GamePref carries the choice
 * between these steps: PlayingSongID is the song asked for, SongPlaying its record, and
 * CurrentPlayingSongID the one to fall back on. Initialize must run first, as it sets the
 * _songInfo that the tap handlers read.
 */
#include "ui/home/SongHome.h"

#include <string>

#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "engine/storage/PlayerPrefs.h"
#include "manager/GamePref.h"
#include "services/AdsBridge.h"
#include "toolkit/EventID.h"
#include "toolkit/MainThread.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/home/SongPreview.h"
#include "ui/home/UIHome.h"
#include "ui/loading/UILoading.h"

namespace Ryzo::Scripts::UI::Home {

namespace {
using Manager::GamePref;
using Vel_Package::EventID;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;

// Indices into songTexts and authorTexts, split by the look a label belongs to; together they
// cover all kLabelCount labels.
constexpr std::array<int, 3> kSelectedLabels{0, 1, 4};
constexpr std::array<int, 3> kOtherLabels{2, 3, 5};

Audio::AudioManager* MenuPlayer() { return Audio::AudioManager::Instance(); }
// True implies that MenuPlayer() is not null, which is why the tap handlers call it unchecked
// after this test.
bool MenuSongPlaying() {
  const auto* audio = MenuPlayer();
  return audio && audio->IsPlayingBGMSong();
}
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}
}  // namespace

void SongHome::Initialize(std::shared_ptr<Audio::SongInfo> songInfo) {
  _songInfo = std::move(songInfo);
  for (const auto& label : songTexts)
    if (label) {
      label->Initialize(_songInfo->SongName());
      label->PlayTextSequence();
    }
  for (const auto& label : authorTexts)
    if (label) {
      label->Initialize(_songInfo->Author());
      label->PlayTextSequence();
    }
  if (playButton) playButton->onClick.AddListener(*this, [this] { OnPlayButtonClick(); });
  if (previewButton) previewButton->onClick.AddListener(*this, [this] { OnPreviewButtonClick(); });
  if (selectSongButton) selectSongButton->onClick.AddListener(*this, [this] { OnSelectSongButtonClick(); });
  for (const auto& disc : playDiscs) SetActive(disc, false);
  for (const auto& disc : stopDiscs) SetActive(disc, true);
  for (const auto& spin : playDiscAnims)
    if (spin) spin->Stop(false);
  SetActive(selectedFullSongObject, false);
  SetActive(noneSelectedFullSongObject, false);

  const std::string& id = _songInfo->AssetID();
  // The unlock and start events carry the asset ID in their name, so they reach the rows of this
  // song. The stop event has no ID: it resets the discs of every initialized row, whichever song
  // was playing.
  VelEventManager::StartListening(std::string(EventID::SongInfo_OnSetUnlockFullSong) + id,
                                  VelCallback(this, &SongHome::OnSetUnlockFullSong));
  VelEventManager::StartListening(std::string(EventID::UIHome_OnPreviewSongStart) + id,
                                  VelCallback(this, &SongHome::OnPreviewSongStart));
  VelEventManager::StartListening(EventID::UIHome_OnPreviewSongStop, VelCallback(this, &SongHome::OnPreviewSongStop));
  // SongHomeAnimatedObject waits for this flag before it starts or stops the labels.
  _isInitialize = true;
}

void SongHome::SetSelectStatusRender(bool selected) {
  // The mark shows when the song neither ships on the device nor has its full version available.
  if (_songInfo) SetActive(downloadMark, !_songInfo->IsOnDevice() && !_songInfo->IsFullSongAvailable());
  SetActive(selectedFullSongObject, selected);
  SetActive(noneSelectedFullSongObject, !selected);
  // The selected row is already centred, so its select button is taken away and a tap there cannot
  // start another glide.
  if (selectSongButton) selectSongButton->gameObject().SetActive(!selected);
  // SetPlayAnimText reads this to choose its labels, so the look must be set before the text is
  // started.
  _isSelectedInScrollView = selected;
}

void SongHome::SetPlayAnimText() {
  for (int index : _isSelectedInScrollView ? kSelectedLabels : kOtherLabels) {
    if (auto& label = songTexts[static_cast<std::size_t>(index)]) label->PlayTextSequence();
    if (auto& label = authorTexts[static_cast<std::size_t>(index)]) label->PlayTextSequence();
  }
}

// Stops all the labels, not just those of the current look, because the look may have changed
// since they were started.
void SongHome::SetPauseAnimText() {
  for (const auto& label : songTexts)
    if (label) label->StopTextSequence();
  for (const auto& label : authorTexts)
    if (label) label->StopTextSequence();
}

// The action joins OnSelectSongButtonClick on the same button, so with KindScroll's action one tap
// both schedules the preview and glides the row to the centre.
void SongHome::AddEventPreviewButton(std::function<void()> action) {
  if (selectSongButton) selectSongButton->onClick.AddListener(*this, std::move(action));
}

void SongHome::OnSetUnlockFullSong() {
  SetActive(_isSelectedInScrollView ? selectedFullSongObject : noneSelectedFullSongObject, true);
}

// The three lists may differ in length. playDiscs sets the count and the others are checked per
// index: with two playDiscs and one stopDisc, the second step switches its play disc alone.
void SongHome::SetDiscStatus(bool playSong) {
  for (std::size_t i = 0; i < playDiscs.size(); ++i) {
    SetActive(playDiscs[i], playSong);
    if (i < stopDiscs.size()) SetActive(stopDiscs[i], !playSong);
    if (i >= playDiscAnims.size() || !playDiscAnims[i]) continue;
    if (playSong)
      playDiscAnims[i]->PlayForward();
    else
      playDiscAnims[i]->Stop(true);
  }
}

void SongHome::OnPreviewSongStart() { SetDiscStatus(true); }
void SongHome::OnPreviewSongStop() { SetDiscStatus(false); }

// Selecting a row whose song already plays leaves the music running, unlike the preview button,
// which would stop it.
void SongHome::OnSelectSongButtonClick() {
  if (MenuSongPlaying()) {
    if (GamePref::SongPlaying() && GamePref::SongPlaying()->AssetID() == _songInfo->AssetID()) return;
    MenuPlayer()->StopBGMSong(true);
  }
  StartPendingPreview();
}

void SongHome::OnPreviewButtonClick() {
  if (MenuSongPlaying()) {
    const bool mine = GamePref::SongPlaying() && GamePref::SongPlaying()->AssetID() == _songInfo->AssetID();
    MenuPlayer()->StopBGMSong(true);
    if (mine) {
      // Two things could still restart the music just stopped: this row's delayed start, and a
      // load already under way. The first is cancelled, the second made stale.
      CancelPendingPreview();
      SongPreview::RetireAll();
      return;
    }
  }
  StartPendingPreview();
}

// A new tap restarts the wait: with the 0.35 s delay, taps at 0 s and 0.2 s start one preview at
// 0.55 s. The coroutine runs on the MainThread object, not on the row, so it has to check for
// itself that the row still exists. Starts pending on other rows are not cancelled here; the
// newest request in SongPreview wins.
void SongHome::StartPendingPreview() {
  CancelPendingPreview();
  if (auto* host = Vel_Package::MainThread::Instance())
    _pendingStart = host->StartCoroutine(PlaySongWithDelay(delayAudioStop));
}

void SongHome::CancelPendingPreview() {
  if (_pendingStart && _pendingStart.IsRunning())
    if (auto* host = Vel_Package::MainThread::Instance()) host->StopCoroutine(_pendingStart);
  _pendingStart = {};
}

engine::Routine SongHome::PlaySongWithDelay(float delayTime) {
  // The reference and the ID are taken before the wait, since the row may be gone when the
  // coroutine resumes.
  const engine::Ref<SongHome> self(this);
  const std::string id = _songInfo->AssetID();
  GamePref::SetPlayingSongID(id);
  co_await engine::WaitForSeconds{delayTime};
  // The home screen went away meanwhile (the loading screen, a run): its preview is not wanted any more.
  const auto* home = Vel_Package::VelBaseUIController::GetScreen<UIHome>();
  if (!self || !home || !home->IsShow()) co_return;
  GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(id));
  const auto song = GamePref::SongPlaying();
  if (!song) co_return;
  SongPreview::Load(song, [self](bool playable, SongPreview::Source) {
    // Checked again because a load or download may finish long after the request.
    if (!self) return;
    if (playable) {
      self->SetAudioPlaySong();
      return;
    }
    // The load failed, so the choice goes back to the song recorded in CurrentPlayingSongID. It is
    // played only if already in memory; no second load is started.
    GamePref::SetPlayingSongID(GamePref::CurrentPlayingSongID());
    GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(GamePref::PlayingSongID()));
    if (const auto& fallback = GamePref::SongPlaying(); fallback && SongPreview::IsPlayable(*fallback))
      self->SetAudioPlaySong();
  });
}

// Works from GamePref, not from _songInfo, so the fallback song can be played through this row
// too. PlayingSongID and SongPlaying must therefore be set before the call.
void SongHome::SetAudioPlaySong() {
  GamePref::SetCurrentPlayingSongID(GamePref::PlayingSongID());
  if (auto* audio = MenuPlayer()) audio->PlayBGMSong(GamePref::SongPlaying(), true);
  GamePref::SetRandomMap();
}

void SongHome::OnPlayButtonClick() {
  // Only from the home screen on top: a second tap while the loading screen opens does nothing.
  if (!Vel_Package::VelBaseUIController::IsScreenInTopStack<UIHome>()) return;
  CancelPendingPreview();
  // Must come before the next line overwrites PlayingSongID; the other way round, the earlier
  // choice would be lost and both would name this song.
  GamePref::SetCurrentPlayingSongID(GamePref::PlayingSongID());
  GamePref::SetPlayingSongID(_songInfo->AssetID());
  GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(_songInfo->AssetID()));
  // The loading screen is pushed below whatever comes of the advert.
  if (_songInfo->IsSpecialSong()) OnBuyFullSongWithAds();
  GamePref::PlayingStatus().Reset();
  Vel_Package::VelBaseUIController::PushScreen<Loading::UILoading>(true, true);
}

// Without an ads bridge there is no advert and no unlock. The reward callback holds the song
// itself rather than the row, so it still works if the row is gone by then.
void SongHome::OnBuyFullSongWithAds() {
  auto* ads = Services::AdsBridge::instance();
  if (!ads) return;
  const std::string key = std::string(Audio::SongInfo::kUnlockedFullSongKey) + _songInfo->AssetID();
  ads->ShowRewardAds(
      [song = _songInfo, key] {
        // Read without the getter, which records the song as unlocked: a song already unlocked is not
        // unlocked again, so its advert cannot be watched over and over for the achievement.
        if (engine::PlayerPrefs::Shared().GetInt(key) != 1) song->SetUnlockedFullSong(true);
      },
      {});
}

}  // namespace Ryzo::Scripts::UI::Home
