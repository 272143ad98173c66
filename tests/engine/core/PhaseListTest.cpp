// The per-phase component lists the engine keeps between frames: they must call exactly what a walk of
// the scene tree at the start of each phase would, in hierarchy order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Probe.h"
#include "engine/core/SceneObject.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using ::testing::ElementsAre;

// Steps whole frames and compares the Update calls with the order the current tree calls for. The
// scene is changed between frames, or from inside a callback, and stepped again, so a kept list
// that missed the change shows a wrong name or order. The last test counts calls directly instead
// of reading the journal.
constexpr double kPhaseListFrame = 1.0 / 60;

class PhaseListTest : public ::testing::Test {
 protected:
  // Runs one frame and returns the Update lines only.
  std::vector<std::string> Updates() {
    app.Step(kPhaseListFrame);
    std::vector<std::string> updates;
    // Take empties the journal, so each call sees just the lines since the last one; the filter
    // drops OnEnable, Start and the like.
    for (const std::string& line : journal.Take())
      if (line.ends_with(":Update")) updates.push_back(line);
    return updates;
  }

  // Declared before app and so destroyed after it: probes hold a pointer to the journal and may
  // still log while the application is torn down.
  Journal journal;
  engine::Application app;
};

TEST_F(PhaseListTest, OrderFollowsTheHierarchyAfterEveryMove) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  SceneObject& c = SceneObject::Create("c");
  for (SceneObject* object : {&a, &b, &c}) object->AddComponent<Probe>(journal, object->name());
  EXPECT_THAT(Updates(), ElementsAre("a:Update", "b:Update", "c:Update"));
  // Nothing changed since the last frame, so this covers reusing the list as it stands.
  EXPECT_THAT(Updates(), ElementsAre("a:Update", "b:Update", "c:Update"));

  c.transform().SetSiblingIndex(0);
  EXPECT_THAT(Updates(), ElementsAre("c:Update", "a:Update", "b:Update"));

  // A parent comes before its children and a whole subtree before the next sibling, so b moves
  // ahead of a.
  b.transform().SetParent(&c.transform());
  EXPECT_THAT(Updates(), ElementsAre("c:Update", "b:Update", "a:Update"));

  // Back at the top level b becomes the last root, after a.
  b.transform().SetParent(nullptr);
  EXPECT_THAT(Updates(), ElementsAre("c:Update", "a:Update", "b:Update"));
}

TEST_F(PhaseListTest, ComponentsThatComeOnOrGoOffBetweenFramesAreFollowed) {
  SceneObject& a = SceneObject::Create("a");
  SceneObject& b = SceneObject::Create("b");
  a.AddComponent<Probe>(journal, "a");
  Probe& bProbe = b.AddComponent<Probe>(journal, "b");
  EXPECT_THAT(Updates(), ElementsAre("a:Update", "b:Update"));

  bProbe.SetEnabled(false);
  EXPECT_THAT(Updates(), ElementsAre("a:Update"));
  a.SetActive(false);
  EXPECT_THAT(Updates(), ElementsAre());
  bProbe.SetEnabled(true);
  a.SetActive(true);
  EXPECT_THAT(Updates(), ElementsAre("a:Update", "b:Update"));
}

TEST_F(PhaseListTest, ComponentSwitchedOnDuringUpdateWaitsForTheNextPhase) {
  Probe& a = SceneObject::Create("a").AddComponent<Probe>(journal, "a");
  Probe& b = SceneObject::Create("b").AddComponent<Probe>(journal, "b");
  app.Step(kPhaseListFrame);  // both started
  b.SetEnabled(false);
  app.Step(kPhaseListFrame);
  journal.Take();

  // OnEnable runs at once, inside a's Update. b sits after a in the hierarchy but still gets no
  // Update in this phase; LateUpdate is the first to include it.
  a.onUpdate = [&](Probe&) { b.SetEnabled(true); };
  app.Step(kPhaseListFrame);
  EXPECT_THAT(journal.Take(), ElementsAre("a:Update", "b:OnEnable", "a:LateUpdate", "b:LateUpdate"));
}

// Overrides the engine cannot see from outside the type still run.
class PrivateUpdate : public engine::Component {
 public:
  int updates = 0;

 private:
  void Update() override { ++updates; }
};

// Declares no Update itself, so the inherited override is private to the base and cannot be named
// even from here.
class BelowPrivateUpdate : public PrivateUpdate {};

TEST_F(PhaseListTest, PrivateOverridesRun) {
  auto& direct = SceneObject::Create("direct").AddComponent<PrivateUpdate>();
  auto& derived = SceneObject::Create("derived").AddComponent<BelowPrivateUpdate>();
  app.Step(kPhaseListFrame);
  app.Step(kPhaseListFrame);
  EXPECT_EQ(direct.updates, 2);
  EXPECT_EQ(derived.updates, 2);
}

}  // namespace
}  // namespace enginetest
