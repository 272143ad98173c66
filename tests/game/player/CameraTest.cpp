// The run camera: the heavy lateral smoothing, the look-ahead along the path, the lens follower, and
// freezing when the end flight completes.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "game/player/PlayerFixture.h"

namespace playertest {
namespace {

// Each case starts in a running level with tiles at 0, 0.5 and 1 s, all in the middle of the lane.
// Nothing steers the character away, so it reaches the last tile and the end flight can begin.
class CameraTest : public PlayerTest {
 protected:
  void SetUp() override {
    Level({{0, 0}, {0.5f, 0}, {1, 0}});
    InitRun();
    StartPlaying();
  }
};

TEST_F(CameraTest, SteeringJumpIsFollowedGraduallyWithoutOvershoot) {
  for (float frame : {1.0f / 60, 1.0f / 144, 1.0f / 30}) {
    // Puts the smoothed value back to 0, so each frame length starts from the same state and not
    // from where the previous one ended.
    camera->SetCurrentXPosition(0);
    camera->SetXPosition(0.7f);
    At(0.1f, frame);
    // The first step is 0.7 * 0.03357, about 0.0235, and the same figure is expected for all three
    // frame lengths.
    EXPECT_NEAR(camera->CurrentXPosition(), 0.7f * (1 - 0.96643f), 2e-4f) << "about 3.4% in the first frame";
    float previous = camera->CurrentXPosition();
    for (int i = 0; i < 400; ++i) {
      At(0.1f, frame);
      // Together the two checks rule out swinging: the value may only rise or stay, and may not
      // pass the target of 0.7.
      EXPECT_GE(camera->CurrentXPosition(), previous);
      EXPECT_LE(camera->CurrentXPosition(), 0.7f);
      previous = camera->CurrentXPosition();
    }
    EXPECT_NEAR(previous, 0.7f, 1e-3f);
  }
  // The rig's lateral offset is the smoothed position scaled by xPositionEnlarge, in lane units.
  EXPECT_NEAR(camera->transform().position().x, camera->CurrentXPosition() * 0.67f * 14.5f, 1e-3f);
}

TEST_F(CameraTest, RigFacesThePathOneSecondAheadAndTheLensCarriesTheCamera) {
  // A path that turns, so looking ahead differs from looking along the path's own direction.
  path->SetPath(std::make_unique<ArenaPath>(0.0f, 0.0f, 55.0f,
                                            std::vector<ArenaPath::Direction>{{.duration = 50, .arcSpeed = 20}}, 2.0f,
                                            2.0f));
  // Target and smoothed value are set alike, so smoothing has nothing left to do and the offset is
  // exactly 0.3 in the frame that is checked.
  camera->SetXPosition(0.3f);
  camera->SetCurrentXPosition(0.3f);
  At(2);
  // The rig's own place at 2 s, with the sideways offset 0.3 * 0.67 = 0.201. The next point has
  // the same offset one second later, and the direction between the two is where the rig must
  // look.
  const auto p = path->GetPoint(2, 0.3f * 0.67f, 0);
  const auto q = path->GetPoint(3, 0.3f * 0.67f, 0);
  const glm::vec3 facing = glm::normalize(q.position - p.position);
  EXPECT_NEAR(glm::dot(camera->transform().forward(), facing), 1, 1e-4f);
  EXPECT_NEAR(glm::distance(camera->transform().position(), p.position), 0, 1e-3f);
  // Compared with the lens and not with the rig, because the scene camera takes its place and
  // direction from the lens.
  EXPECT_NEAR(glm::distance(sceneCamera->position(), lens->position()), 0, 1e-4f);
  EXPECT_NEAR(glm::dot(sceneCamera->forward(), lens->forward()), 1, 1e-5f);
}

TEST_F(CameraTest, KeepsFollowingDuringTheEndFlightAndFreezesInTheFrameItCompletes) {
  std::vector<float> positions;
  bool frozeOnFinish = false;
  // The limit of 200 frames turns a flight that never completes into a failed assertion below
  // instead of an endless loop.
  for (int i = 0; i < 200 && !character->IsFinish(); ++i) {
    // Read before the frame is played, so that the finishing frame can be compared with the one
    // before it. The comparison is exact, since a rig that was not moved keeps the very same
    // value.
    const float before = camera->transform().position().z;
    At(hop.TimePlaying() + kFrame);
    if (character->IsFinish()) frozeOnFinish = camera->transform().position().z == before;
    if (character->IsEnd() && !character->IsFinish()) positions.push_back(camera->transform().position().z);
  }
  ASSERT_TRUE(character->IsFinish());
  EXPECT_TRUE(frozeOnFinish) << "the rig did not move in the frame the flight completed";
  // More than ten samples show that the flight lasted a while, and also make front() and back()
  // valid to read.
  ASSERT_GT(positions.size(), 10u);
  EXPECT_GT(positions.back(), positions.front()) << "the rig followed during the flight";
  const float frozen = camera->transform().position().z;
  Play(0.5f);
  EXPECT_EQ(camera->transform().position().z, frozen);
}

}  // namespace
}  // namespace playertest
