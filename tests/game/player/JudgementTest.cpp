// Landing judgement and score: the windows in lane units, points inside and outside a highlight, the
// combo label, the perfect trail, immortal mode, the rank, the best score and the achievement count.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/player/PlayerFixture.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace playertest {
namespace {

using Score::ScoreStatus;

class JudgementTest : public PlayerTest {
 protected:
  // One tile at 1 s in the middle lane, judged with the character at xPosition.
  bool Land(float xPosition) {
    // Tile 1 lies at x 0, so xPosition is also the landing's offset from the tile centre. It must
    // be set first, because IsImpact judges from the character's current position. The call also
    // reports the judgement to the score, which is why tests read points and labels after Land.
    character->SetXPosition(xPosition);
    return character->IsImpact(1);
  }
  void SetUp() override {
    // No landing checks on the timeline: each test judges by hand.
    Level({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Only the score is initialised here. InitRun, which would also start the character and
    // camera, is left out.
    score->Init();
  }
  int Points(ScoreStatus status) {
    // The total keeps growing between calls, so the gain is taken as a difference: a total going
    // from 2 to 6 returns 4.
    const int before = score->Score();
    score->SetStatus(status);
    return score->Score() - before;
  }
};

TEST_F(JudgementTest, WindowsInLaneUnitsWithDefaultSettings) {
  struct Case {
    float offset;
    bool onTile;
    int points;  // 0: no judgement reported
  };
  // The rows bracket each window's edge. Two points at 0.07 and one at 0.08 put the end of Perfect
  // between them, and 0.27 still hits while 0.28 misses. The negative rows check that the side
  // does not matter.
  const std::vector<Case> cases = {{0, true, 2},        {0.07f, true, 2},  {-0.07f, true, 2}, {0.08f, true, 1},
                                   {0.13f, true, 1},    {0.2f, true, 1},   {0.27f, true, 1},  {0.28f, false, 0},
                                   {-0.28f, false, 0}};
  for (const Case& c : cases) {
    // Both counters go back to zero, so each row can compare the whole total with its own points.
    score->SetScore(0);
    score->SetPerfectCount(0);
    EXPECT_EQ(Land(c.offset), c.onTile) << c.offset;
    EXPECT_EQ(score->Score(), c.points) << c.offset;
  }
  // The labels tell Great from Cool, which score the same outside a highlight.
  Land(0.08f);
  EXPECT_TRUE(score->StatusGreatText()->gameObject().activeSelf());
  Land(0.2f);
  EXPECT_TRUE(score->StatusCoolText()->gameObject().activeSelf());
  EXPECT_FALSE(score->StatusGreatText()->gameObject().activeSelf());
}

TEST_F(JudgementTest, PointsDoubleInsideAHighlightExceptCool) {
  // Each row holds the points outside a highlight, then inside: Perfect goes from 2 to 4, Great
  // from 1 to 2, and Cool stays at 1.
  const std::vector<std::pair<ScoreStatus, std::pair<int, int>>> table = {
      {ScoreStatus::Perfect, {2, 4}}, {ScoreStatus::Great, {1, 2}}, {ScoreStatus::Cool, {1, 1}}};
  for (const auto& [status, points] : table) {
    // The flag lives on the run controller and the previous row left it on, so it has to be
    // switched off again before the plain points are measured.
    hop.SetIsHighlightActive(false);
    EXPECT_EQ(Points(status), points.first) << int(status);
    hop.SetIsHighlightActive(true);
    EXPECT_EQ(Points(status), points.second) << int(status);
  }
}

TEST_F(JudgementTest, ComboLabelCountsPerfectsInARowAndResetsOnAnythingElse) {
  struct Step {
    ScoreStatus status;
    std::string label;  // perfect label after the step; empty: not a perfect
    bool consecutive;
  };
  // The steps share one score, so order matters. The count climbs to x3, Great ends it, and the
  // next Perfect starts over with a plain label rather than "x1"; Cool ends a row the same way.
  const std::vector<Step> steps = {{ScoreStatus::Perfect, "Perfect", false}, {ScoreStatus::Perfect, "Perfect x2", true},
                                   {ScoreStatus::Perfect, "Perfect x3", true}, {ScoreStatus::Great, "", false},
                                   {ScoreStatus::Perfect, "Perfect", false},   {ScoreStatus::Cool, "", false},
                                   {ScoreStatus::Perfect, "Perfect", false},   {ScoreStatus::Perfect, "Perfect x2", true}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    score->SetStatus(steps[i].status);
    EXPECT_EQ(score->IsPerfectConsecutive(), steps[i].consecutive) << "step " << i;
    EXPECT_EQ(score->StatusPerfectText()->gameObject().activeSelf(), !steps[i].label.empty()) << "step " << i;
    // The text is compared only while the label shows; what a hidden label still contains is left
    // open.
    if (!steps[i].label.empty()) {
      EXPECT_EQ(score->StatusPerfectText()->text(), steps[i].label) << "step " << i;
    }
  }
}

TEST_F(JudgementTest, BallTrailShowsOnlyWhilePerfectsFollowOneAnother) {
  // The first Perfect is not yet a row, the second at 0.01 starts the trail, and 0.1 lands in the
  // Great window and ends it. The last check asks about emitting, not playing, so particles
  // already released may live on.
  Land(0);
  EXPECT_FALSE(ballFly->isPlaying());
  Land(0.01f);
  EXPECT_TRUE(ballFly->isPlaying());
  Land(0.1f);
  EXPECT_FALSE(ballFly->isEmitting());
}

TEST_F(JudgementTest, EveryJudgementAnnouncesTheNewTotal) {
  using Vel_Package::EventID;
  using Vel_Package::VelEventManager;
  std::vector<int> heard;
  VelEventManager::StartListening(EventID::Gameplay_OnUpdateScoreGameplay, [&heard] {
    // The cast needs exactly an int as the event's payload; another type throws std::bad_any_cast.
    heard.push_back(std::any_cast<int>(VelEventManager::GetSender(EventID::Gameplay_OnUpdateScoreGameplay)));
  });
  // The listener is already active here, yet 10 is not among the expected values, so setting the
  // score directly is silent. The judgements then give 10 + 2 = 12 and 12 + 1 = 13.
  score->SetScore(10);
  score->SetStatus(ScoreStatus::Perfect);
  score->SetStatus(ScoreStatus::Cool);
  VelEventManager::StopAllListeners();
  EXPECT_EQ(heard, (std::vector<int>{12, 13}));
}

TEST_F(JudgementTest, EveryPerfectAdvancesTheAchievementConsecutiveOrNot) {
  int perfects = 0;
  Player::ProgressLink::AddPerfectLandings = [&perfects](int n) { perfects += n; };
  for (int i = 0; i < 10; ++i) {
    score->SetStatus(ScoreStatus::Perfect);
    // A Great after rounds 0, 3, 6 and 9 breaks the row, so the ten perfects mix first and
    // consecutive ones.
    if (i % 3 == 0) score->SetStatus(ScoreStatus::Great);
  }
  EXPECT_EQ(perfects, 10);
}

TEST_F(JudgementTest, LabelsPopFromHalfSizeHoldASecondAndShrinkAway) {
  engine::Transform& group = score->GroupText()->transform();
  score->SetStatus(ScoreStatus::Perfect);
  Play(0.3f);
  EXPECT_NEAR(group.localScale().x, 1, 1e-4f);
  Play(1.3f);
  EXPECT_NEAR(group.localScale().x, 0, 1e-4f);
  // The next pop starts from half size, not from nothing.
  score->SetStatus(ScoreStatus::Cool);
  // A frame of one millisecond reads the scale right at the start of the pop, before it has grown
  // noticeably; 0.4 leaves some slack below one half.
  At(hop.TimePlaying() + 0.001f, 0.001f);
  EXPECT_GE(group.localScale().x, 0.4f);
  // A judgement during the hold restarts the pop: the first one's hide does not shrink the second.
  Play(0.5f);
  score->SetStatus(ScoreStatus::Great);
  // By now 1.5 s have passed since the Cool, beyond its pop and hold, but only 1 s since the
  // Great. Full size therefore shows that the Cool's hide was dropped.
  Play(1.0f);
  EXPECT_NEAR(group.localScale().x, 1, 1e-4f);
}

TEST_F(JudgementTest, RankIsProgressThroughTheSongRange) {
  const float length = hop.MainData().DataSongRange()->length;  // 3 s
  // Time is clamped to the song range: -1 gives 0 and twice the length gives the top rank of 3,
  // while the middle gives 1.5.
  const std::vector<std::pair<float, float>> cases = {{-1, 0}, {0, 0}, {length / 2, 1.5f}, {length, 3}, {length * 2, 3}};
  for (const auto& [t, rank] : cases) {
    hop.SetTimePlaying(t);
    EXPECT_FLOAT_EQ(score->GetCurrentRank(), rank) << t;
  }
}

TEST_F(JudgementTest, BestScoreKeepsTheLargerOfRunAndOldBest) {
  std::vector<int> saved;
  Player::ProgressLink::SetBestScore = [&saved](int best) { saved.push_back(best); };
  // A run of 30 against an old best of 50 saves 50 again, so the link is called even when the
  // record stands; 70 then replaces it.
  score->SetOldScore(50);
  score->SetScore(30);
  score->SaveBestScore();
  score->SetScore(70);
  score->SaveBestScore();
  EXPECT_EQ(saved, (std::vector<int>{50, 70}));
}

TEST_F(JudgementTest, ImmortalModeHitsAMissedTileWithoutScoringOrFalling) {
  // This is a copy, so the change takes effect only once it is handed back through
  // SetConfigFields.
  auto config = hop.ConfigFields();
  config.isImmortal = true;
  hop.SetConfigFields(config);
  StartPlaying();
  // Tile 2 lies at x 0, so 0.9 is far outside the 0.28 that already counts as a miss. The onset
  // index must still advance to 2.
  character->SetXPosition(0.9f);
  character->CheckCollisionImpact(2);
  EXPECT_EQ(score->Score(), 0);
  EXPECT_EQ(score->OnsetIndex(), 2);
  EXPECT_FALSE(character->IsEnd());
  EXPECT_TRUE(character->CheckImpact());
}

}  // namespace
}  // namespace playertest
