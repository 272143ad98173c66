#include "ui/loading/FirstLoading.h"

#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "toolkit/EventID.h"
#include "toolkit/MainThread.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::UI::Loading {

namespace {
using Manager::GamePref;
using Vel_Package::EventID;
using Vel_Package::VelEventManager;
}  // namespace

void FirstLoading::Start() {
  VelBaseUI::Start();
  Initialize();
}

void FirstLoading::Initialize() {
  engine::DontDestroyOnLoad(gameObject());
  Show();
  if (usingTweenHide && tweenHide) {
    tweenHide->finishedEventWhen = Vel_Package::EventWhen::Reverse;
    tweenHide->onFinished.AddListener(*this, [this] { engine::Destroy(gameObject()); });
  }
  VelEventManager::StartListening(EventID::Gameplay_OnInitializedGameplay,
                                  Vel_Package::VelCallback(*this, [this] {
                                    if (IsShow()) Hide();
                                  }));
  StartCoroutine(LoadMenuAfterDelay());
}

engine::Routine FirstLoading::LoadMenuAfterDelay() {
  co_await engine::WaitForSeconds{delayLoadMenu};
  LoadMenu();
}

void FirstLoading::Show() {
  CheckShowTemplate();
  ShowTemplate();
  InitializeCurrentSongPlaying();
}

void FirstLoading::Hide() {
  CheckHideTemplate();
  // The menu is there as the splash fades: let presses through to it at once.
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
  HideTemplate();
}

void FirstLoading::InitializeCurrentSongPlaying() {
  const auto song = Audio::SongList::GetSongWithAssetID(GamePref::PlayingSongID());
  if (!song) return;
  if (song->IsOnDevice()) {
    if (song->IsSpecialSong())
      song->LoadFullSongInResource(nullptr, nullptr, nullptr);
    else
      song->LoadDemoInResource(nullptr, nullptr, nullptr);
  } else {
    song->LoadDemoWithBundle({0.0f, 0.5f, 1.0f}, nullptr, nullptr, nullptr);
  }
}

void FirstLoading::LoadMenu() {
  if (auto* host = Vel_Package::MainThread::Instance())
    host->StartCoroutine(Manager::SceneLoader::LoadMenu({}, {}, [self = engine::Ref<FirstLoading>(this)] {
      if (self) self->LoadGameplayWhenFirstPlay();
    }));
}

// The first run needs no load of its own here: the menu's first-play screen is the loading screen, which
// makes the full song playable (built in, archive or download) before it loads the run, and returns home
// when it cannot.
void FirstLoading::LoadGameplayWhenFirstPlay() {
  if (IsShow()) Hide();
}

}  // namespace Ryzo::Scripts::UI::Loading
