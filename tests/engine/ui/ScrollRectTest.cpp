// The scroll view under a finger: dragging, momentum, the ends, and buttons inside the list.
#include <cmath>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

class ScrollRectTest : public UIFixture {
 protected:
  ScrollRectTest() {
    UIImage& window = ImageAt("viewport", {0, 0}, {600, 800});
    window.gameObject().AddComponent<Mask>();
    RectTransform& list = Element("content", {0, 0}, {0, 2000}, window.rectTransform());
    list.SetAnchors({0, 1}, {1, 1});
    list.SetPivot({0.5f, 1});
    list.SetSizeDelta({0, 2000});
    list.SetAnchoredPosition({0, 0});
    scroll = &window.gameObject().AddComponent<ScrollRect>();
    scroll->content = &list;
    scroll->horizontal = false;
    content = &list;
  }

  // A vertical drag of the finger by pixels, in even steps of one frame each, without lifting.
  void Drag(glm::vec2 from, float pixels, int steps) {
    Down(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + glm::vec2(0, pixels * float(i) / float(steps)));
  }
  float y() const { return content->anchoredPosition().y; }

  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithTheFingerOnceTheDragBegins) {
  const glm::vec2 start = Screen({0, 0});
  Down(start);
  MoveTo(start + glm::vec2(0, 20));  // past the 10-pixel threshold: the drag begins here
  EXPECT_TRUE(scroll->isDragging());
  MoveTo(start + glm::vec2(0, 320));
  EXPECT_NEAR(y(), 300.0f, 0.5f);
  MoveTo(start + glm::vec2(0, 120));
  EXPECT_NEAR(y(), 100.0f, 0.5f);
  Up(start + glm::vec2(0, 120));
  EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollRectTest, ReleasedContentCoastsAndSlowsByTheDecelerationRate) {
  Drag(Screen({0, 0}), 300, 15);
  Up(Screen({0, 300}));
  const float released = scroll->velocity().y;
  ASSERT_GT(released, 300.0f);
  const float atRelease = y();
  Frames(60);  // one second
  EXPECT_GT(y(), atRelease + 100.0f);
  EXPECT_NEAR(scroll->velocity().y, released * scroll->decelerationRate, released * 0.05f);
  // A new press stops the momentum at once.
  Down(Screen({0, 0}));
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
  const float held = y();
  Frames(10);
  EXPECT_EQ(y(), held);
}

TEST_F(ScrollRectTest, PastTheEndsTheContentStretchesSpringsBackOrStops) {
  // Elastic: pulled down past the top, it moves less than the finger and springs back after release.
  Drag(Screen({0, 100}), -420, 10);  // 400 units past the threshold
  EXPECT_LT(y(), -50.0f);
  EXPECT_GT(y(), -400.0f);
  Up(Screen({0, -320}));
  Frames(60);
  EXPECT_NEAR(y(), 0.0f, 0.5f);

  // Clamped: it never leaves the range.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(Screen({0, 100}), -420, 10);
  EXPECT_NEAR(y(), 0.0f, 1e-3f);
  Up(Screen({0, -320}));
  scroll->SetVerticalNormalizedPosition(0.0f);  // the bottom end: 2000 - 800 units down
  EXPECT_NEAR(y(), 1200.0f, 0.01f);
  scroll->SetVelocity({0, 5000});
  Frames(30);
  EXPECT_NEAR(y(), 1200.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ARowButtonClicksOnATapButNotWhenTheListIsDragged) {
  UIImage& row = ImageAt("row", {0, 0}, {600, 300}, content);
  row.rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  row.rectTransform()->SetAnchoredPosition({0, -150});  // the first row, at the top of the window
  auto& button = row.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  const glm::vec2 onRow = glm::vec2(row.rectTransform()->WorldRect().center());
  Drag(onRow, 200, 5);
  EXPECT_FALSE(button.IsPressed());  // the drag took the press away
  Up(onRow + glm::vec2(0, 200));
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(y(), 100.0f);
  scroll->StopMovement();
  content->SetAnchoredPosition({0, 0});
  Tap(onRow);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, AShortListRestsAtItsPivotEnd) {
  content->SetSizeDelta({0, 300});  // shorter than the 800-unit window
  content->SetAnchoredPosition({0, -200});
  Frames(60);
  EXPECT_NEAR(y(), 0.0f, 0.5f);  // back at the top, where its pivot is
  EXPECT_EQ(scroll->normalizedPosition(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace uitest
