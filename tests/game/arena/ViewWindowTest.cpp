// The stretch of tiles or decorations the state step looks at: stepping through it must leave every
// entry exactly as stepping the whole list would, whatever the order of the list and the clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "gameplay/arena/tile/TileEnums.h"
#include "gameplay/arena/tile/ViewWindow.h"

namespace arenatest {
namespace {

using Ryzo::Scripts::Gameplay::Arena::StepViewState;
using Ryzo::Scripts::Gameplay::Arena::ViewChange;
using Ryzo::Scripts::Gameplay::Arena::ViewWindow;
using Ryzo::Scripts::Gameplay::Arena::Tile::TileState;

class WindowEntry : public engine::Component {
 public:
  float StartTimestamp() const { return start; }
  float NotExistTimestamp() const { return notExist; }
  float start = 0, timestamp = 0, end = 0, notExist = 0;  // run seconds
  TileState state = TileState::None;
  int shows = 0, removes = 0;
};

void StepEntry(WindowEntry& entry, float t) {
  const ViewChange change = StepViewState(entry.state, t, entry.start, entry.timestamp, entry.end, entry.notExist);
  if (change == ViewChange::Show) ++entry.shows;
  if (change == ViewChange::Remove) ++entry.removes;
}

TEST(ViewWindowTest, LeavesEveryEntryAsAWholeWalkWould) {
  engine::Application app;
  // Entries at 1 s intervals, some out of order and one shorter lived than its neighbours; twice over,
  // one list stepped through the window and the other whole.
  const float times[] = {1, 2, 3, 5, 4, 6, 7, 8, 20, 9, 10};
  std::vector<engine::Ref<WindowEntry>> windowed, whole;
  for (auto* list : {&windowed, &whole}) {
    for (float at : times) {
      auto& entry = engine::SceneObject::Create("entry").AddComponent<WindowEntry>();
      entry.timestamp = at;
      entry.start = at - 2;
      entry.end = at + (at == 5 ? 0.1f : 1);
      entry.notExist = entry.end + 0.15f;
      list->emplace_back(entry);
    }
  }
  ViewWindow<WindowEntry> window;
  // Forward in uneven steps, a revive back to 3 s, a jump past many entries, then on to the end.
  const float clock[] = {0, 0.5f, 1, 2.5f, 3, 4.2f, 6, 3, 3.5f, 9.9f, 10, 12, 19, 25};
  for (float t : clock) {
    window.Visit(
        windowed, t, [](const WindowEntry& e) { return e.state; }, [t](WindowEntry& e) { StepEntry(e, t); });
    for (const auto& entry : whole) StepEntry(*entry, t);
    for (std::size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(windowed[i]->state, whole[i]->state) << "entry " << i << " at " << t;
      EXPECT_EQ(windowed[i]->shows, whole[i]->shows) << "entry " << i << " at " << t;
      EXPECT_EQ(windowed[i]->removes, whole[i]->removes) << "entry " << i << " at " << t;
    }
  }
}

TEST(ViewWindowTest, EntriesAddedAfterAStepAreSeen) {
  engine::Application app;
  std::vector<engine::Ref<WindowEntry>> entries;
  auto add = [&](float at) {
    auto& entry = engine::SceneObject::Create("entry").AddComponent<WindowEntry>();
    entry.timestamp = at;
    entry.start = at - 1;
    entry.end = at + 1;
    entry.notExist = at + 2;
    entries.emplace_back(entry);
    return engine::Ref<WindowEntry>(entry);
  };
  ViewWindow<WindowEntry> window;
  add(10);
  auto visit = [&](float t) {
    window.Visit(
        entries, t, [](const WindowEntry& e) { return e.state; }, [t](WindowEntry& e) { StepEntry(e, t); });
  };
  visit(1);
  const auto later = add(2);
  visit(1.5f);
  EXPECT_EQ(later->state, TileState::Start);
}

}  // namespace
}  // namespace arenatest
