// The run's links to saved state reach the real preferences: the look the player chose picks the
// character's look.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"
#include "game/player/PlayerFixture.h"
#include "manager/GamePref.h"

namespace playertest {
namespace {

class ProgressLinkTest : public PlayerTest {
 protected:
  ProgressLinkTest() {
    engine::Paths::SetPersistentDataPath(folder.Path());
    engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
    Player::ProgressLink::Reset();
  }
  ~ProgressLinkTest() override { engine::PlayerPrefs::CloseShared(); }
  testing_storage::TestFolder folder;
};

TEST_F(ProgressLinkTest, StoredLookIdChoosesTheCharactersLook) {
  Ryzo::Scripts::Manager::GamePref::SetPlayerRendererID(2);
  Level({{0, 0}, {1, 0}});
  InitRun();
  EXPECT_TRUE(lookTwo->gameObject().activeSelf());
  EXPECT_FALSE(lookOne->gameObject().activeSelf());
  // Without a song being played there is no best score to keep; nothing breaks.
  score->SaveBestScore();
}

}  // namespace
}  // namespace playertest
