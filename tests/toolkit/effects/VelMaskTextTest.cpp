// Scrolling labels in a mask, watched at known times on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/EngineFixture.h"
#include "toolkit/effects/VelMaskText.h"

namespace {

using engine::RectTransform;
using Vel_Package::VelMaskText;

const std::string kSongName = "Rainy Tram - Lo Juniper";
constexpr float kRestX = 7.0f;  // where the label sits in its mask before scrolling

class VelMaskTextTest : public toolkit_test::EngineTest {
 protected:
  // A mask around a label showing kSongName, narrower than the text by overflow layout units
  // (zero or less: the text fits).
  VelMaskText& MakeMask(float overflow) {
    RectTransform& mask = engine::CreateUIObject("mask");
    mask.gameObject().AddComponent<engine::Mask>();
    RectTransform& label = engine::CreateUIObject("label", &mask);
    label.SetAnchoredPosition({kRestX, 0});
    engine::Text& text = label.gameObject().AddComponent<engine::Text>();
    text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text.SetText(kSongName);
    const float width = text.renderedBounds().width;
    EXPECT_GT(width, 300.0f) << "the default face is needed to measure";
    mask.SetSizeDelta({width - overflow, 40});
    return mask.gameObject().AddComponent<VelMaskText>();
  }
  // Runs the simulated clock on to `seconds` since the last Restart, in frames of 1/60 s or less.
  void RunTo(double seconds) {
    while (clock_ < seconds - 1e-9) {
      const double frame = std::min(1.0 / 60.0, seconds - clock_);
      Step(frame);
      clock_ += frame;
    }
  }
  void Restart() { clock_ = 0; }
  static float X(const VelMaskText& mask) { return mask.textRect->anchoredPosition().x; }

  double clock_ = 0;
};

TEST_F(VelMaskTextTest, AnOverflowScrollsAtItsSpeedPausesAndComesBack) {
  struct Case {
    float overflow;     // layout units
    float passSeconds;  // 25 units a second below 100 units of overflow, 100 from there on
  };
  for (const Case c : {Case{50, 2}, Case{300, 3}, Case{100, 1}, Case{99, 3.96f}}) {
    SCOPED_TRACE(c.overflow);
    VelMaskText& mask = MakeMask(c.overflow);
    mask.playAfterInitialize = true;
    mask.Initialize(kSongName);
    Restart();
    const double loop = mask.startDelay + c.passSeconds + mask.intervalDelay;
    struct Sample {
      double at;
      float shift;  // how far left of its rest place the text is
    };
    const Sample samples[] = {
        {1.0, 0},                                           // still waiting
        {1.0 + c.passSeconds / 2, c.overflow / 2},          // half way
        {1.0 + c.passSeconds, c.overflow},                  // its end in view
        {loop + 0.75, c.overflow},                          // the pause, twice over at the turn
        {loop + 0.75 + c.passSeconds / 2, c.overflow / 2},  // on the way back
        {2 * loop - 0.5, 0},                                // back, waiting again
        {2 * loop + 1.0 + c.passSeconds, c.overflow},       // and out once more
    };
    for (const Sample& s : samples) {
      RunTo(s.at);
      EXPECT_NEAR(X(mask), kRestX - s.shift, 0.05f) << "at " << s.at << " s";
    }
    engine::DestroyImmediate(mask.gameObject());
  }
}

TEST_F(VelMaskTextTest, ATextThatFitsNeverMovesAndIgnoresPlayAndPause) {
  for (const float overflow : {-10.0f, 0.0f}) {
    SCOPED_TRACE(overflow);
    VelMaskText& mask = MakeMask(overflow);
    mask.playAfterInitialize = true;
    mask.Initialize(kSongName);
    EXPECT_FALSE(mask.TextSequence().IsActive());
    Restart();
    RunTo(3);
    mask.StopTextSequence();
    mask.PlayTextSequence();
    RunTo(8);
    EXPECT_FLOAT_EQ(X(mask), kRestX);
    engine::DestroyImmediate(mask.gameObject());
  }
}

TEST_F(VelMaskTextTest, PauseHoldsTheTextWhereItIsAndPlayGoesOnFromThere) {
  VelMaskText& mask = MakeMask(50);
  mask.Initialize(kSongName);
  Restart();
  RunTo(4);
  EXPECT_FLOAT_EQ(X(mask), kRestX) << "built paused unless asked to play";
  mask.PlayTextSequence();
  Restart();
  RunTo(2);
  mask.StopTextSequence();
  const float held = X(mask);
  EXPECT_NEAR(held, kRestX - 25, 0.05f);
  RunTo(5);
  EXPECT_FLOAT_EQ(X(mask), held);
  mask.PlayTextSequence();
  Restart();
  RunTo(1);
  EXPECT_NEAR(X(mask), kRestX - 50, 0.05f);
}

TEST_F(VelMaskTextTest, ANewTextStartsFromTheRestPlaceWithOneScroll) {
  VelMaskText& mask = MakeMask(50);
  mask.playAfterInitialize = true;
  mask.Initialize(kSongName);
  Restart();
  RunTo(2);
  ASSERT_LT(X(mask), kRestX - 10) << "mid-scroll";
  mask.UpdateTextSequence("Hi");
  EXPECT_FLOAT_EQ(X(mask), kRestX) << "a short text stands at the rest place at once";
  Restart();
  RunTo(4);
  EXPECT_FLOAT_EQ(X(mask), kRestX);

  mask.UpdateTextSequence(kSongName);
  Restart();
  RunTo(3);
  EXPECT_NEAR(X(mask), kRestX - 50, 0.05f) << "moved by one scroll, not two";
}

TEST_F(VelMaskTextTest, TheScrollEndsWhenDestroyedOrWithItsOwner) {
  VelMaskText& mask = MakeMask(50);
  mask.playAfterInitialize = true;
  mask.Initialize(kSongName);
  Restart();
  RunTo(2);
  mask.DestroySequence();
  EXPECT_FALSE(mask.TextSequence().IsActive());
  const float left = X(mask);
  RunTo(4);
  EXPECT_FLOAT_EQ(X(mask), left);

  mask.UpdateTextSequence(kSongName);
  const engine::tween::Sequence scroll = mask.TextSequence();
  ASSERT_TRUE(scroll.IsActive());
  engine::DestroyImmediate(mask.gameObject());
  Step();
  EXPECT_FALSE(scroll.IsActive()) << "an endless scroll must not outlive its label";
}

}  // namespace
