// Label bounds as masks and scrolling labels read them.
#include "UIFixture.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class TextTest : public UIFixture {
 protected:
  // Skipping in SetUp keeps the test body from running, so no test measures text without a font.
  void SetUp() override {
    if (!Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  Text& Label(const std::string& content, glm::vec2 size, TextAnchor alignment = TextAnchor::UpperLeft) {
    Text& text = Element("label", {0, 0}, size).gameObject().AddComponent<Text>();
    text.SetText(content);
    text.alignment = alignment;
    return text;
  }
};

TEST_F(TextTest, PreferredWidthIsTheOneLineWidthAtTheFontSize) {
  Text& text = Label("Happy Song", {100, 60});  // far narrower than the text
  // The preferred width ignores the 100-unit rectangle; a wrapped or cut width could not pass the
  // check below.
  const float at40 = text.preferredWidth();
  EXPECT_GT(at40, 150.0f);
  text.fontSize = 80;
  EXPECT_NEAR(text.preferredWidth(), 2 * at40, 1.0f);
  text.SetText("Happy Song, the extended mix");
  EXPECT_GT(text.preferredWidth(), 2 * at40 + 100);
  // Empty text has no height either, not that of one blank line.
  text.SetText("");
  EXPECT_EQ(text.preferredWidth(), 0.0f);
  EXPECT_EQ(text.preferredHeight(), 0.0f);
}

TEST_F(TextTest, WrappingFollowsTheRectangleAndOverflowKeepsOneLine) {
  Text& text = Label("one two three four five six", {1000, 60});
  // Measured while the rectangle is wide enough for all six words, as the yardstick for the
  // wrapped height.
  const float oneLine = text.preferredHeight();
  text.rectTransform()->SetSizeDelta({150, 60});
  // More than two and a half line heights means at least three lines at a width of 150.
  EXPECT_GT(text.preferredHeight(), 2.5f * oneLine);
  text.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_NEAR(text.preferredHeight(), oneLine, 1e-3f);
  EXPECT_GT(text.renderedBounds().width, 150.0f);
}

struct AlignCase {
  TextAnchor alignment;
  int column;  // 0 left edge, 1 centre, 2 right edge
  int row;     // 0 top, 1 middle, 2 bottom
};

// Inherits the font check and Label from TextTest, and takes only the parameter from gtest's
// interface.
class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, BoundsSitWhereTheAlignmentSays) {
  const AlignCase& c = GetParam();
  Text& text = Label("Score", {600, 300}, c.alignment);
  const Rect bounds = text.renderedBounds();
  const Rect area = text.rectTransform()->rect();
  // Each array holds the gap between text and rectangle for the three possible places, and the
  // case picks the one that must be zero. LowerRight, with 2 and 2, compares the right edges and
  // the bottom edges. Since y grows upward, row 0 uses yMax.
  const float x[] = {bounds.xMin() - area.xMin(), bounds.center().x - area.center().x, bounds.xMax() - area.xMax()};
  const float y[] = {bounds.yMax() - area.yMax(), bounds.center().y - area.center().y, bounds.yMin() - area.yMin()};
  EXPECT_NEAR(x[c.column], 0.0f, 0.5f);
  EXPECT_NEAR(y[c.row], 0.0f, 0.5f);
  EXPECT_NEAR(bounds.width, text.preferredWidth(), 1e-3f);
}

// Five of the nine anchors are enough for each column and each row to be checked at least once.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}, AlignCase{TextAnchor::UpperRight, 2, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 1}));

}  // namespace
}  // namespace uitest
