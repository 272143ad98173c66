// The game's controller at start-up: on the very first play the first-play screens go above the starting
// screen and only the last of them is shown; afterwards the starting screen opens alone.
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/TestFolder.h"
#include "manager/GamePref.h"
#include "toolkit/ui/ScreenFixture.h"
#include "ui/UIController.h"

namespace screentest {
namespace {

using Ryzo::Scripts::Manager::GamePref;
using Ryzo::Scripts::UI::UIController;

// The preferences store is shared by the whole process, so each test opens it on a file in its own
// folder. The destructor's body runs before the members are destroyed, which closes the store
// while the folder still exists.
class UIControllerTest : public ScreenStackTest<UIController> {
 protected:
  UIControllerTest() {
    engine::PlayerPrefs::OpenShared(folder / "prefs.sqlite");
    home = &AddScreen<Home>("Home");
    AddScreen<Shop>("Shop");
  }
  ~UIControllerTest() override { engine::PlayerPrefs::CloseShared(); }

  testing_storage::TestFolder folder;
  Home* home = nullptr;
};

TEST_F(UIControllerTest, FirstPlayStacksTheFirstPlayScreensAndShowsOnlyTheLast) {
  GamePref::SetFirstPlay(true);
  // List order is stacking order: Loading goes on first and Overlay ends on top.
  controller->firstPlayScreens = {&AddScreen<Loading>("Loading"), &AddScreen<Overlay>("Overlay")};
  Open(home, true);
  // Every screen is initialized, but the journal holds a single Show: the screens covered by
  // Overlay are never shown on the way.
  EXPECT_EQ(journal, (Journal{"Initialize Home", "Initialize Shop", "Initialize Loading", "Initialize Overlay",
                              "Show Overlay"}));
  EXPECT_EQ(Stack(), (Journal{"Home", "Loading", "Overlay"}));
}

TEST_F(UIControllerTest, LaterPlaysOpenTheStartingScreen) {
  GamePref::SetFirstPlay(false);
  // The list is filled on purpose, so only the flag can keep Loading off the stack.
  controller->firstPlayScreens = {&AddScreen<Loading>("Loading")};
  Open(home);
  EXPECT_TRUE(home->IsShow());
  EXPECT_EQ(Stack(), (Journal{"Home"}));
}

TEST_F(UIControllerTest, FirstPlayWithoutFirstPlayScreensOpensTheStartingScreen) {
  GamePref::SetFirstPlay(true);
  Open(home);
  EXPECT_TRUE(home->IsShow());
  EXPECT_EQ(Stack(), (Journal{"Home"}));
}

TEST_F(UIControllerTest, NoStartingScreenLeavesTheStackEmpty) {
  // Without a starting screen the first-play screens are not stacked either, and no screen is even
  // initialized.
  GamePref::SetFirstPlay(true);
  controller->firstPlayScreens = {&AddScreen<Loading>("Loading")};
  Open(nullptr);
  EXPECT_TRUE(controller->uiStack.empty());
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace screentest
