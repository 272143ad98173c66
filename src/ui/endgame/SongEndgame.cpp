/*
 * Fills the end screen's song card and replays its song. Initialize stores the song, shows its
 * name and author on the labels and wires the play button; a press clears the run's status, picks
 * a random map and unloads the run scene, whose end brings back the loading screen.
 */
#include "ui/endgame/SongEndgame.h"

#include "audio/SongInfo.h"
#include "manager/GamePref.h"
#include "ui/endgame/RunExit.h"

namespace Ryzo::Scripts::UI::Endgame {

namespace {
void ShowOnLabels(const std::vector<engine::Ref<Vel_Package::VelMaskText>>& labels, const std::string& words) {
  for (const auto& label : labels) {
    if (!label) continue;
    // The old sequence goes first, before the label gets its new words and plays them.
    label->DestroySequence();
    label->Initialize(words);
    label->PlayTextSequence();
  }
}
}  // namespace

void SongEndgame::Initialize(std::shared_ptr<Audio::SongInfo> songInfo) {
  _songInfo = std::move(songInfo);
  _replaying = false;
  ShowOnLabels(songTexts, _songInfo ? _songInfo->SongName() : std::string());
  ShowOnLabels(authorTexts, _songInfo ? _songInfo->Author() : std::string());
  if (playButton) playButton->onClick.AddListener(*this, [this] { OnPlayButtonClick(); });
  if (selectedFullSongObject) selectedFullSongObject->SetActive(true);
}

void SongEndgame::OnPlayButtonClick() {
  if (_replaying) return;
  _replaying = true;
  Manager::PlayingStatus& status = Manager::GamePref::PlayingStatus();
  status.OnsetIndex = -1;
  status.CurrentTime = 0;
  status.Score = 0;
  status.Rank = 0;
  status.ResetMapColor = true;
  status.CurrentMapColor = 0;
  Manager::GamePref::SetRandomMap();
  // The card can be destroyed before the unload ends, so the callback holds a Ref and checks it.
  UnloadGameplayOnMainThread([self = engine::Ref<SongEndgame>(this)] {
    if (self) self->ShowLoadingUI();
  });
}

void SongEndgame::ShowLoadingUI() { ShowLoadingScreenAgain(); }

}  // namespace Ryzo::Scripts::UI::Endgame
