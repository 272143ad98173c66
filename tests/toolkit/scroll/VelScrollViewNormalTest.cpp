// The plain list: visuals on exactly between the two edge markers, short lists left alone, and the
// jump back to the top when shown again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/EngineFixture.h"
#include "toolkit/scroll/VelScrollViewNormal.h"

namespace toolkit_test {
namespace {

class VelScrollViewNormalTest : public EngineTest {
 protected:
  // Markers at y 300 (top) and -300 (bottom); element i at 400 - 100 i, so elements 1 and 7 sit on the edges.
  VelScrollViewNormalTest() {
    engine::RectTransform& root = engine::CreateUIObject("Canvas");
    root.gameObject().AddComponent<engine::Canvas>();
    engine::RectTransform& view = engine::CreateUIObject("list", &root);
    content = &engine::CreateUIObject("content", &view);
    for (int i = 0; i < 9; ++i) {
      engine::RectTransform& element = engine::CreateUIObject("element " + std::to_string(i), content);
      element.SetAnchoredPosition({0, 400.0f - 100.0f * i});
      engine::CreateUIObject("visuals", &element);
    }
    list = &view.gameObject().AddComponent<Vel_Package::VelScrollViewNormal>();
    list->topContent = &engine::CreateUIObject("top", &view);
    list->topContent->SetAnchoredPosition({0, 300});
    list->bottomContent = &engine::CreateUIObject("bottom", &view);
    list->bottomContent->SetAnchoredPosition({0, -300});
    list->content = content;
  }
  bool VisualsOn(int i) const { return content->GetChild(i).GetChild(0).gameObject().activeSelf(); }

  engine::RectTransform* content = nullptr;
  Vel_Package::VelScrollViewNormal* list = nullptr;
};

TEST_F(VelScrollViewNormalTest, ShowsExactlyTheElementsBetweenTheMarkersEdgesIncluded) {
  list->numberOfElementShowing = 5;
  list->Initialize();
  Step();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(VisualsOn(i), i >= 1 && i <= 7) << "element " << i;
  content->SetAnchoredPosition({0, 250});  // scrolled up: the first four are above the band now
  Step();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(VisualsOn(i), i >= 4) << "element " << i;
}

TEST_F(VelScrollViewNormalTest, LeavesTheVisualsAloneBeforeInitialisationOrWithTooFewElements) {
  const struct {
    const char* name;
    bool initialize;
    int numberOfElementShowing;
  } cases[] = {{"not initialised", false, 0}, {"fewer elements than showing", true, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list->numberOfElementShowing = c.numberOfElementShowing;
    if (c.initialize) list->Initialize();
    Step();
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(VisualsOn(i)) << "element " << i;
  }
}

TEST_F(VelScrollViewNormalTest, InitialisesOnStartAndResetsToTheTopWhenShownAgain) {
  list->initOnStart = true;
  list->resetOnEnable = true;
  Step();
  EXPECT_EQ(list->elements.size(), 9u);
  EXPECT_FALSE(VisualsOn(0));
  content->SetAnchoredPosition({20, 250});
  list->gameObject().SetActive(false);
  list->gameObject().SetActive(true);
  EXPECT_EQ(content->anchoredPosition(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace toolkit_test
