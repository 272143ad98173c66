#pragma once
// ScoreController: the score of one run. Each judged landing adds its points (doubled for Perfect and
// Great inside a highlight range), counts runs of perfects, pops up its label and announces the new
// total. It also answers how far through the song the run got (the rank, 0 to 3 stars) and keeps the
// song's best score. Score and OldScore are set before Init, so a revived run continues its score.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "gameplay/main/HopChild.h"
#include "gameplay/score/ScoreStatus.h"

namespace Ryzo::Scripts::Gameplay::Score {

class ScoreController : public Main::HopChild {
 public:
  static constexpr const char* PerfectText = "Perfect";

  // Holds the three labels; scaled to show and hide them.
  engine::Ref<engine::SceneObject> groupText;
  engine::Ref<engine::Text> statusPerfectText;
  engine::Ref<engine::Text> statusGreatText;
  engine::Ref<engine::Text> statusCoolText;
  engine::Ref<engine::ParticleSystem> fxPerfectStatus;
  engine::Ref<engine::ParticleSystem> fxGreatStatus;

  const engine::Ref<engine::SceneObject>& GroupText() const { return groupText; }
  const engine::Ref<engine::Text>& StatusPerfectText() const { return statusPerfectText; }
  const engine::Ref<engine::Text>& StatusGreatText() const { return statusGreatText; }
  const engine::Ref<engine::Text>& StatusCoolText() const { return statusCoolText; }
  const engine::Ref<engine::ParticleSystem>& FXPerfectStatus() const { return fxPerfectStatus; }
  const engine::Ref<engine::ParticleSystem>& FXGreatStatus() const { return fxGreatStatus; }

  // Index of the last tile hit.
  int OnsetIndex() const { return _onsetIndex; }
  void SetOnsetIndex(int index) { _onsetIndex = index; }
  int Score() const { return _score; }
  void SetScore(int score) { _score = score; }
  // The song's best score before this run.
  int OldScore() const { return _oldScore; }
  void SetOldScore(int score) { _oldScore = score; }
  // Length of the current run of perfect landings.
  int PerfectCount() const { return _perfectCount; }
  void SetPerfectCount(int count) { _perfectCount = count; }
  // The last landing was a perfect that followed another perfect.
  bool IsPerfectConsecutive() const { return _isPerfectConsecutive; }
  void SetIsPerfectConsecutive(bool consecutive) { _isPerfectConsecutive = consecutive; }

  // Last of the run's set-up; the score itself is kept.
  void Init();
  // One judged landing: points, label, effects, "Gameplay_OnUpdateScoreGameplay" with the new total.
  void SetStatus(ScoreStatus scoreStatus);
  // Stars for the progress through the song at the current run time, 0 .. 3.
  float GetCurrentRank();
  // Stores the larger of this run's score and the old best as the song's best.
  void SaveBestScore();

  void DeactiveStatusText();
  void CheckingStatus(ScoreStatus scoreStatus);
  // The label group's pop-up: half size to full, shaking, held a second, then shrunk away.
  void ShowHideStatus();

 private:
  static void ShowLabel(const engine::Ref<engine::Text>& label);
  static void Replay(const engine::Ref<engine::ParticleSystem>& fx);

  int _onsetIndex = 0;
  int _score = 0;
  int _oldScore = 0;
  int _perfectCount = 0;
  bool _isPerfectConsecutive = false;
  bool _isEndScale = false;
  engine::tween::Tween _tweenShowStatus;
  engine::tween::Tween _tweenHideStatus;
};

}  // namespace Ryzo::Scripts::Gameplay::Score
