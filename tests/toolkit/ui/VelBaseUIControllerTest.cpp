// The screen stack: start-up, push and pop of full screens and overlays, pop all, pop until a screen,
// and the pushes it refuses.
#include "toolkit/ui/ScreenFixture.h"

namespace screentest {
namespace {

using Vel_Package::VelBaseUIController;
using StackTest = ScreenStackTest<>;

// Checks the controller through two ordered records: the journal of Initialize, Show and Hide
// calls, and the names on the stack from bottom to top. Screens are added first, then Open
// switches the controller on, and from there the static push and pop calls act on it. Whole lists
// are compared, so an extra, missing or misplaced call fails a test. Clearing the journal midway
// separates the setup from the calls under test.
TEST_F(StackTest, InitializeSetsEveryScreenUpThenOpensTheStartingScreen) {
  Home& home = AddScreen<Home>("Home");
  Shop& shop = AddScreen<Shop>("Shop");
  Open(&home, true);
  // Both Initialize calls come before the first Show, so the starting screen opens when the other
  // managed screens are already set up.
  EXPECT_EQ(journal, (Journal{"Initialize Home", "Initialize Shop", "Show Home"}));
  EXPECT_EQ(Stack(), (Journal{"Home"}));
  EXPECT_TRUE(home.IsShow());
  EXPECT_TRUE(home.gameObject().activeSelf());
  EXPECT_FALSE(shop.gameObject().activeSelf()) << "switched off again after its Initialize";
}

TEST_F(StackTest, LoadingAtStartWaitsForTheFirstFrame) {
  Home& home = AddScreen<Home>("Home");
  // Must be set before Open, because switching the root on runs Awake, which otherwise initialises
  // the screens at once.
  controller->loadInAction = VelBaseUIController::LoadIn::Start;
  Open(&home, true);
  EXPECT_TRUE(journal.empty());
  Step();
  EXPECT_EQ(journal, (Journal{"Initialize Home", "Show Home"}));
}

TEST_F(StackTest, FullScreenHidesTheOneBelowAndShowsItAgainWhenPopped) {
  OpenFour();
  // The second flag makes this a full screen: true hides the screen below on a push and shows it
  // again on a pop, where an overlay passes false.
  VelBaseUIController::PushScreen<Shop>(true, true);
  EXPECT_EQ(journal, (Journal{"Hide Home", "Show Shop"}));
  EXPECT_EQ(Stack(), (Journal{"Home", "Shop"}));
  EXPECT_TRUE(VelBaseUIController::IsScreenInTopStack<Shop>());

  journal.clear();
  VelBaseUIController::PopScreen(true, true);
  EXPECT_EQ(journal, (Journal{"Hide Shop", "Show Home"}));
  EXPECT_EQ(Stack(), (Journal{"Home"}));
}

TEST_F(StackTest, OverlayLeavesTheScreenBelowUntouched) {
  OpenFour();
  VelBaseUIController::PushScreen<Overlay>(true, false);
  VelBaseUIController::PopScreen(true, false);
  // The journal covers both calls, so the absence of Home shows that neither the push nor the pop
  // touched it.
  EXPECT_EQ(journal, (Journal{"Show Overlay", "Hide Overlay"}));
  EXPECT_TRUE(VelBaseUIController::GetScreen<Home>()->IsShow());
  EXPECT_TRUE(VelBaseUIController::IsScreenInTopStack<Home>());
}

TEST_F(StackTest, TheBottomScreenIsNeverPopped) {
  OpenFour();
  VelBaseUIController::PopScreen(true, true);
  VelBaseUIController::PopAllScreen();
  // With one screen left, a pop returns before any Hide or Show, so the bottom screen does not
  // even flicker.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Stack(), (Journal{"Home"}));
}

TEST_F(StackTest, PopAllHidesTopFirstAndShowsTheBottomOnce) {
  OpenFour();
  VelBaseUIController::PushScreen<Shop>(true, true);
  VelBaseUIController::PushScreen<Loading>(true, true);
  journal.clear();
  VelBaseUIController::PopAllScreen();
  // Shop lies under Loading but is not shown when Loading goes. Repeated single pops would add
  // "Show Shop" in between; here only the screen that remains is shown.
  EXPECT_EQ(journal, (Journal{"Hide Loading", "Hide Shop", "Show Home"}));
  EXPECT_EQ(Stack(), (Journal{"Home"}));
}

TEST_F(StackTest, PushOfAScreenOnTheStackIsRefused) {
  OpenFour();
  VelBaseUIController::PushScreen<Shop>(true, true);
  journal.clear();
  log.Clear();
  VelBaseUIController::PushScreen<Shop>(true, true);  // a double tap
  VelBaseUIController::PushScreen<Home>(true, true);  // the bottom screen
  // The check covers the whole stack and not just its top, and it comes before the current screen
  // is hidden. A refused push therefore leaves no trace but its log line.
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Stack(), (Journal{"Home", "Shop"}));
  EXPECT_EQ(log.Texts(),
            (Journal{"PushScreen: Shop is already on the stack.", "PushScreen: Home is already on the stack."}));
}

TEST_F(StackTest, PushOfAnUnmanagedScreenIsRefused) {
  OpenFour();
  // Left out of uiScreens, where a push looks for its class.
  AddScreen<Results>("Results", false);
  log.Clear();
  VelBaseUIController::PushScreen<Results>(true, true);
  EXPECT_TRUE(journal.empty()) << "the current screen stays shown";
  EXPECT_EQ(Stack(), (Journal{"Home"}));
  EXPECT_EQ(log.Texts(), (Journal{"PushScreen: no managed screen of that class."}));
}

TEST_F(StackTest, PopUntilScreenReturnsToItAndShowsItAgain) {
  OpenFour();
  VelBaseUIController::PushScreen<Loading>(true, true);
  VelBaseUIController::PushScreen<Shop>(true, true);
  VelBaseUIController::PushScreen<Overlay>(true, false);
  journal.clear();
  EXPECT_TRUE(VelBaseUIController::PopUntilScreen<Loading>());
  // Shop was still showing under the overlay, so both are hidden on the way down. Loading was
  // hidden by the push of Shop and needs the Show.
  EXPECT_EQ(journal, (Journal{"Hide Overlay", "Hide Shop", "Show Loading"}));
  EXPECT_EQ(Stack(), (Journal{"Home", "Loading"}));
}

TEST_F(StackTest, PopUntilAScreenNotOnTheStackStopsAtTheBottom) {
  OpenFour();
  VelBaseUIController::PushScreen<Shop>(true, true);
  VelBaseUIController::PushScreen<Overlay>(true, false);
  journal.clear();
  // The result is false, yet the stack has been emptied down to its bottom screen, and no Show was
  // issued for that screen.
  EXPECT_FALSE(VelBaseUIController::PopUntilScreen<Loading>());
  EXPECT_EQ(journal, (Journal{"Hide Overlay", "Hide Shop"}));
  EXPECT_EQ(Stack(), (Journal{"Home"}));
}

TEST_F(StackTest, GetScreenFindsTheFirstOfAClassOrItsSubclasses) {
  OpenFour();
  EXPECT_EQ(VelBaseUIController::GetScreen<Loading>()->gameObject().name(), "Loading");
  // Every screen here derives from RecordingScreen, so the first one in uiScreens answers.
  EXPECT_EQ(VelBaseUIController::GetScreen<RecordingScreen>()->gameObject().name(), "Home");
  EXPECT_EQ(VelBaseUIController::GetScreen<Results>(), nullptr);
  EXPECT_FALSE(VelBaseUIController::IsScreenInTopStack<Results>());
}

TEST_F(StackTest, GetAllScreenInChildrenTakesActiveScreensInHierarchyOrder) {
  Home& home = AddScreen<Home>("Home", false);
  AddScreen<Shop>("Shop", false).gameObject().SetActive(false);
  Loading& loading = AddScreen<Loading>("Loading", false);
  // Makes Overlay a grandchild of the controller, which shows that the search goes deeper than
  // direct children and lists a parent before its child.
  AddScreen<Overlay>("Overlay", false).transform().SetParent(&loading.transform());
  Open(&home);
  // The screens were added unmanaged, so the list checked below comes from this call. Shop is left
  // out because its object is off.
  controller->GetAllScreenInChildren();
  std::vector<std::string> names;
  for (const auto& screen : controller->uiScreens) names.push_back(screen->gameObject().name());
  EXPECT_EQ(names, (Journal{"Home", "Loading", "Overlay"}));
}

}  // namespace
}  // namespace screentest
