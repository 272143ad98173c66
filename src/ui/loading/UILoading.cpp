/*
 * Takes the chosen song from the screen's show to the start of its run. Show() resets the bar,
 * picks the song and starts a short wait, after which LoadFullSongData() chooses one of four ways
 * to make the song playable. Success on each way leads to LoadDataFinishWithDelay(), which loads
 * the run scene and pushes its screen. Later steps run on another host or arrive as callbacks, so
 * they compare _loadToken before they act. Initialize() must come before Show(), since it fills
 * the two exits the load calls.
 */
#include "ui/loading/UILoading.h"

#include <algorithm>
#include <array>

#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "toolkit/EventID.h"
#include "toolkit/MainThread.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/random/Random.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/UIGameplay.h"
#include "ui/home/SongPreview.h"

namespace Ryzo::Scripts::UI::Loading {

namespace {
using Manager::GamePref;
using Manager::SceneLoader;
using Vel_Package::EventID;
using Vel_Package::MainThread;
using Vel_Package::VelBaseUIController;
using Vel_Package::VelEventManager;

constexpr float kFinishPause = 0.5f;  // game seconds between the song's load and the run scene's

// Routines started on this host are out of reach of the screen's own StopAllCoroutines(), so the
// load's steps have to check the token themselves. Without a host the routine is dropped.
void RunOnMainThread(engine::Routine routine) {
  if (MainThread* host = MainThread::Instance()) host->StartCoroutine(std::move(routine));
}
}  // namespace

engine::UIEvent<float, std::string_view>& UILoading::Progressed() {
  static engine::UIEvent<float, std::string_view> event;
  return event;
}

engine::UIEvent<std::string_view, bool>& UILoading::Downloaded() {
  static engine::UIEvent<std::string_view, bool> event;
  return event;
}

void UILoading::Initialize() {
  _backToHomeUI = [] {
    // The fallback id must be written first: the next line looks up the song by the id just set.
    GamePref::SetPlayingSongID(GamePref::CurrentPlayingSongID());
    GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(GamePref::PlayingSongID()));
    VelBaseUIController::PopAllScreen();
  };
  _playGameUI = [] { VelBaseUIController::PushScreen<Endgame::UIGameplay>(true, true); };
  // The fallback song is the last one a run really started with, and the first run's start ends the
  // first-play path, whichever way it got there.
  VelEventManager::StartListening(EventID::Gameplay_OnStartGameplay, Vel_Package::VelCallback(*this, [] {
                                    GamePref::SetCurrentPlayingSongID(GamePref::PlayingSongID());
                                    if (GamePref::FirstPlay()) GamePref::SetFirstPlay(false);
                                  }));
}

void UILoading::Show() {
  CheckShowTemplate();
  SetupBeforeLoading();
  ShowTemplate();
  StartLoadingData();
}

void UILoading::Hide() {
  CheckHideTemplate();
  HideTemplate();
  SetupAfterHide();
}

void UILoading::SetupBeforeLoading() {
  SetFill(0);
  SetStatus("");
  if (auto* audio = Audio::AudioManager::Instance()) audio->StopBGMSong(true);
  Home::SongPreview::RetireAll();
  const auto& song = GamePref::SongPlaying();
  if (song) song->CancelDownloader();
  _currentSongInfo = song;
}

void UILoading::SetupAfterHide() {
  _currentSongInfo.reset();
  ++_loadToken;  // a hidden screen's load is over
}

void UILoading::StartLoadingData() {
  ++_loadToken;
  StopAllCoroutines();
  StartCoroutine(LoadDataAndGameplay());
}

// The token is copied now and compared later: a load started at token 5 stops counting once a new
// show or a hide makes it 6. The Ref is tested first, so callbacks must ask this before they touch
// the screen they captured.
std::function<bool()> UILoading::CurrentLoad() {
  return [self = engine::Ref<UILoading>(this), token = _loadToken] { return self && self->_loadToken == token; };
}

engine::Routine UILoading::LoadDataAndGameplay() {
  co_await engine::WaitForSeconds{timeDelayLoading};
  if (_currentSongInfo) _currentSongInfo->CancelDownloader();
  // The selection can change during the wait, so the id is compared again and the song looked up
  // anew when it differs.
  if (!_currentSongInfo || _currentSongInfo->AssetID() != GamePref::PlayingSongID()) {
    GamePref::SetSongPlaying(Audio::SongList::GetSongWithAssetID(GamePref::PlayingSongID()));
    _currentSongInfo = GamePref::SongPlaying();
  }
  LoadFullSongData();
}

void UILoading::LoadFullSongData() {
  // A copy of its own, since hiding the screen resets _currentSongInfo while the download's
  // callback still needs the song.
  const std::shared_ptr<Audio::SongInfo> song = _currentSongInfo;
  if (!song) {
    engine::Debug::LogWarning("No song to load; back to the home screen.");
    _backToHomeUI();
    return;
  }
  const auto current = CurrentLoad();
  auto onStart = [this, current](const std::string& text) {
    if (current()) SetStatus(text);
  };
  auto onProgress = [this, current](float value) {
    if (current()) SetFill(value);
  };
  auto onFinish = [this, current](const std::string& text) {
    if (!current()) return;
    SetStatus(text);
    SetFill(kAudioShare);
    RunOnMainThread(LoadDataFinishWithDelay(kFinishPause));
  };

  if (song->IsFullSongPlayable()) {
    RunOnMainThread(FakeLoadingDelay());
  } else if (song->IsOnDevice()) {
    // The loader's progress is scaled to the song's share of the bar: 0.5 shows as 0.375.
    song->LoadFullSongInResource(onStart, [this, current](float q) {
      if (current()) SetFill(Vel_Package::FuncMath::Lerp(0.0f, kAudioShare, q));
    }, onFinish);
  } else if (song->IsFullSongAvailable()) {
    song->LoadFullSongWithBundle({0.0f, 0.5f, kAudioShare}, onStart, onProgress, onFinish);
  } else {
    // The download is given 0 to 0.45 of the bar, and the archive load after it goes on from 0.45.
    song->DownloadFullSongAssetData({0.0f, 0.45f}, onStart, onProgress,
                                    [this, current, song, onStart, onProgress, onFinish](bool saved) {
                                      // Raised before the check, so watchers hear of a download's
                                      // end even when its load has been retired.
                                      Downloaded().Invoke(song->AssetID(), saved);
                                      if (!current()) return;
                                      if (saved)
                                        song->LoadFullSongWithBundle({0.45f, 0.55f, kAudioShare}, onStart,
                                                                     onProgress, onFinish);
                                      else
                                        FailDownload();
                                    });
  }
}

void UILoading::FailDownload() {
  const bool online = engine::Reachability::Current() != engine::NetworkReachability::NotReachable;
  SetStatus(online ? kServerError : kNoInternet);
  RunOnMainThread(BackHomeAfter(kFailureReadSeconds, _loadToken));
}

engine::Routine UILoading::BackHomeAfter(float seconds, int token) {
  // Taken before the wait: the routine runs on the host and can outlast the screen.
  const engine::Ref<UILoading> self(this);
  co_await engine::WaitForSeconds{seconds};
  if (self && self->_loadToken == token) self->_backToHomeUI();
}

engine::Routine UILoading::FakeLoadingDelay() {
  const auto current = CurrentLoad();
  SetStatus(Audio::SongInfo::kLoadingAudio);
  float progress = 0;
  SetFill(progress);
  while (progress < kAudioShare) {
    // Each step adds 0.05 to 0.15, so the loop takes about 5 to 15 steps and can pass 0.75; the
    // fill set after the loop brings the bar back to it.
    progress += Vel_Package::Random::Range(1.0f, 3.0f) * 0.05f;
    SetFill(progress);
    co_await engine::WaitForSecondsRealtime{0.01f};
    if (!current()) co_return;
  }
  SetStatus(kLoadingMap);
  SetFill(kAudioShare);
  RunOnMainThread(LoadDataFinishWithDelay(kFinishPause));
}

engine::Routine UILoading::LoadDataFinishWithDelay(float delay) {
  const auto current = CurrentLoad();
  co_await engine::WaitForSeconds{delay};
  if (!current()) co_return;
  // Playability is asked once more before the scene load, so a song that did not become playable
  // leads home instead of into a run.
  if (!_currentSongInfo || !_currentSongInfo->IsFullSongPlayable()) {
    _backToHomeUI();
    co_return;
  }
  RunOnMainThread(SceneLoader::LoadGameplay(
      [this, current] {
        if (current()) SetStatus(kLoadingMap);
      },
      [this, current](float p) {
        if (current()) SetFill(Vel_Package::FuncMath::Lerp(kAudioShare, 1.0f, p));
      },
      [this, current] {
        if (current()) _playGameUI();
      }));
}

// Both setters report the whole pair, reading the other half from its widget, or sending 0 or an
// empty text without one. A listener that keeps the text must copy it, as it gets only a view.
void UILoading::SetStatus(std::string_view text) {
  if (loadingText) loadingText->SetText(std::string(text));
  Progressed().Invoke(loadingProgress ? loadingProgress->fillAmount : 0.0f, text);
}

void UILoading::SetFill(float fill) {
  if (loadingProgress) loadingProgress->fillAmount = fill;
  Progressed().Invoke(fill, loadingText ? std::string_view(loadingText->text()) : std::string_view());
}

}  // namespace Ryzo::Scripts::UI::Loading
