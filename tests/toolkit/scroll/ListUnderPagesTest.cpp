// A centring list on a page of a horizontal pager, as the song lists sit under the genre pages: the
// first direction of a finger's motion decides which of the two moves, and the other stays put.
#include <gtest/gtest.h>

#include "ScrollerFixture.h"
#include "engine/ui/PageView.h"

namespace toolkit_test {
namespace {

constexpr float kRow = ScrollerFixture::kRow;

class ListUnderPagesTest : public testing::Test {
 protected:
  ListUnderPagesTest() : f(1080, 1920, 60, 8) {
    engine::RectTransform& view = engine::CreateUIObject("pages view", &f.canvas->rectTransform());
    view.SetSizeDelta({1080, 1400});
    view.gameObject().AddComponent<engine::UIImage>();
    pager = &view.gameObject().AddComponent<engine::PageView>();
    pager->content = &engine::CreateUIObject("pages", &view);
    engine::RectTransform& first = engine::CreateUIObject("page 0", pager->content.Get());
    engine::CreateUIObject("page 1", pager->content.Get()).gameObject().AddComponent<engine::UIImage>();
    pager->ArrangePages();
    f.scroll->transform().SetParent(&first, false);
    f.scroller->startingIndex = 2;
    f.scroller->Initialize();
    f.Frame();
  }
  float pagesX() const { return pager->content->anchoredPosition().x; }

  ScrollerFixture f;
  engine::PageView* pager = nullptr;
};

TEST_F(ListUnderPagesTest, ASwipeAcrossTurnsThePageAndLeavesTheListOnItsRow) {
  f.Down({0, 0});
  f.MoveTo({-30, 8});
  for (int i = 1; i <= 5; ++i) {
    f.MoveTo({-30 - 100.0f * i, 8 + 30.0f * i});  // drifting along the list as the thumb arcs
    EXPECT_EQ(f.y(), f.Focus(2));
  }
  EXPECT_LT(pagesX(), -400.0f);
  f.Up({-530, 158});
  f.Run(0.5);
  EXPECT_EQ(pager->currentPage(), 1);
  EXPECT_EQ(pagesX(), -1080.0f);
  EXPECT_EQ(f.y(), f.Focus(2));
  EXPECT_EQ(f.scroller->FocusedElementIndex(), 2);
}

TEST_F(ListUnderPagesTest, ADragAlongMovesTheListAndLeavesThePage) {
  f.Drag(0.7f * kRow);
  EXPECT_NEAR(f.y(), f.Focus(2) + 0.7f * kRow, 1.0f);
  EXPECT_EQ(pagesX(), 0.0f);
  f.Up({0, 20 + 0.7f * kRow});
  f.Run(0.5);
  EXPECT_NEAR(f.y(), f.Focus(3), 0.01f);
  EXPECT_EQ(pagesX(), 0.0f);
  EXPECT_EQ(pager->currentPage(), 0);
}

}  // namespace
}  // namespace toolkit_test
