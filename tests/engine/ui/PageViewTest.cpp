// The pager under a finger: snapping, flings, scrolling to a page, its event, and the hand-off of a drag
// between the pager and the vertical lists on its pages.
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

constexpr float kPage = 800.0f;  // page width, layout units (one pixel each on this screen)

class PageViewTest : public UIFixture {
 protected:
  // Three 800 x 1200 pages, each filled by a vertical list whose first row is a button.
  PageViewTest() {
    window = &Element("pager", {0, 0}, {kPage, 1200});
    window->gameObject().AddComponent<UIImage>();
    pager = &window->gameObject().AddComponent<PageView>();
    pager->content = &Element("pages", {0, 0}, {0, 0}, window);
    for (int i = 0; i < 3; ++i) {
      RectTransform& page = Element("page " + std::to_string(i), {0, 0}, {10, 10}, pager->content.Get());
      UIImage& area = ImageAt("list " + std::to_string(i), {0, 0}, {0, 0}, &page);
      area.rectTransform()->Stretch();
      ScrollRect& list = area.gameObject().AddComponent<ScrollRect>();
      list.horizontal = false;
      list.movementType = ScrollRect::MovementType::Unrestricted;
      list.content = &Element("rows", {0, 0}, {kPage, 3000}, area.rectTransform());
      lists.push_back(&list);
      UIImage& row = ImageAt("row", {0, 0}, {kPage, 300}, list.content.Get());
      rows.push_back(&row.gameObject().AddComponent<Button>());
    }
    rows[0]->onClick.AddListener([this] { ++clicks; });
    pager->onPageChanged.AddListener([this](int page) { changes.push_back(page); });
    pager->ArrangePages();
    Frame();
  }

  // A finger from the centre by offset (layout units) in frame-long steps, then held still for `hold`
  // frames (so the release carries no speed) and lifted.
  void Swipe(glm::vec2 offset, int steps, int hold) {
    const glm::vec2 from = Screen({0, 0});
    Down(from);
    for (int i = 1; i <= steps; ++i) MoveTo(from + offset * float(i) / float(steps));
    for (int i = 0; i < hold; ++i) Frame();
    Up(from + offset);
  }
  float pagesX() const { return pager->content->anchoredPosition().x; }
  float listY(int i) const { return lists[i]->content->anchoredPosition().y; }

  RectTransform* window = nullptr;
  PageView* pager = nullptr;
  std::vector<ScrollRect*> lists;
  std::vector<Button*> rows;
  std::vector<int> changes;
  int clicks = 0;
};

TEST_F(PageViewTest, PagesSitSideBySideAtTheViewportsSize) {
  ASSERT_EQ(pager->pageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pager->GetPage(i)->rect().size(), glm::vec2(kPage, 1200));
    EXPECT_NEAR(pager->GetPage(i)->WorldRect().xMin(), canvasRect().WorldRect().center().x - kPage / 2 + kPage * i,
                1e-3f);
  }
  EXPECT_EQ(pager->GetPage(3), nullptr);
  EXPECT_EQ(pager->currentPage(), 0);
}

TEST_F(PageViewTest, AReleaseSnapsToTheNearestPageOrFlingsToTheNext) {
  const struct {
    const char* name;
    int startPage;
    float pages;  // finger motion in pages; negative to the left (on towards later pages)
    int steps;
    int hold;
    int page;
  } cases[] = {
      {"slow, short of halfway", 0, -0.3f, 10, 20, 0},
      {"slow, past halfway", 0, -0.6f, 10, 20, 1},
      {"fling left", 0, -0.2f, 3, 0, 1},
      {"fling right", 1, 0.2f, 3, 0, 0},
      {"fling past the last page", 2, -0.2f, 3, 0, 2},
      {"slow, past the first page", 0, 0.4f, 10, 20, 0},
      {"fling left from past halfway", 0, -0.7f, 4, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pager->ScrollToPage(c.startPage, false);
    changes.clear();
    Swipe({c.pages * kPage, 0}, c.steps, c.hold);
    EXPECT_EQ(pager->currentPage(), c.page);
    Frames(30);  // the glide takes a quarter second
    EXPECT_EQ(pagesX(), -kPage * c.page);
    EXPECT_EQ(changes, c.page == c.startPage ? std::vector<int>{} : std::vector<int>{c.page});
  }
}

TEST_F(PageViewTest, ScrollsToAPageGlidingOrAtOnce) {
  pager->ScrollToPage(2);
  EXPECT_EQ(pager->currentPage(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  Frames(6);  // a tenth of a second: on the way
  EXPECT_LT(pagesX(), -kPage);
  EXPECT_GT(pagesX(), -2 * kPage);
  Frames(10);
  EXPECT_EQ(pagesX(), -2 * kPage);

  pager->ScrollToPage(7, false);  // clamped to the last: already there
  pager->ScrollToPage(-3, false);
  EXPECT_EQ(pagesX(), 0.0f);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(PageViewTest, NeverRestsBetweenPages) {
  // Switched off mid-glide, it lands on its page.
  pager->ScrollToPage(1);
  Frames(3);
  pager->gameObject().SetActive(false);
  EXPECT_EQ(pagesX(), -kPage);
  pager->gameObject().SetActive(true);

  // A tap during a glide leaves the glide running.
  pager->ScrollToPage(2);
  Frames(2);
  Down(Screen({300, 300}));
  Frames(20);
  Up(Screen({300, 300}));
  EXPECT_EQ(pagesX(), -2 * kPage);

  // A wider window re-arranges the pages around the current one.
  window->SetSizeDelta({1000, 1200});
  Frame();
  EXPECT_EQ(pager->GetPage(0)->rect().width, 1000.0f);
  EXPECT_EQ(pagesX(), -2000.0f);
}

TEST_F(PageViewTest, TheFirstDirectionOfMotionDecidesWhetherThePageOrTheListMoves) {
  const struct {
    const char* name;
    glm::vec2 offset;  // layout units
    bool pagerOn;
    bool pageTurns;
    bool listMoves;
  } cases[] = {
      {"across", {-500, 60}, true, true, false},
      {"along", {40, 500}, true, false, true},
      {"diagonal: the list is nearer", {300, 300}, true, false, true},
      {"across, curving along later", {-15, 0}, true, true, false},
      {"across with no pager: the list takes it", {-500, 0}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pager->SetEnabled(c.pagerOn);
    const glm::vec2 from = Screen({0, 0});
    Down(from);
    MoveTo(from + c.offset * 0.5f);
    MoveTo(from + c.offset);
    if (c.offset.x == -15) MoveTo(from + glm::vec2(-400, 600));  // the curve: only the first motion counts
    const float pageShift = pagesX();
    const float listShift = listY(0);
    Up(from + c.offset);
    EXPECT_EQ(pageShift != 0.0f, c.pageTurns);
    EXPECT_EQ(listShift != 0.0f, c.listMoves);
    EXPECT_EQ(clicks, 0) << "a drag is never a tap on the row under it";
    pager->SetEnabled(true);
    pager->ScrollToPage(0, false);
    lists[0]->StopMovement();
    lists[0]->content->SetAnchoredPosition({0, 0});
    Frame();
  }
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
