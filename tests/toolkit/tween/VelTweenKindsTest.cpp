// Each tween kind animates its own property: the start value at once when idle, linear values on the way,
// the end value on time, and back again in reverse.
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "TweenComponentFixture.h"
#include "engine/core/Rotation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenColor.h"
#include "toolkit/tween/VelTweenPosition.h"
#include "toolkit/tween/VelTweenRotation.h"
#include "toolkit/tween/VelTweenScale.h"
#include "toolkit/tween/VelTweenSize.h"

namespace toolkit_test {
namespace {

using namespace Vel_Package;

// A component under test and a reading of the property it animates, widened to four numbers.
struct Subject {
  // Held through the base class, so one test body can play every kind.
  VelTween* tween;
  // Captures a raw pointer or reference to a scene object, so it is valid only within the test
  // that made it.
  std::function<glm::vec4()> read;
};

// Declared ahead because KindCase takes the fixture as a parameter while the fixture needs
// KindCase as its parameter type.
class VelTweenKindsTest;

struct KindCase {
  const char* name;
  std::function<Subject(VelTweenKindsTest&)> make;
  // Expected readings at the start, after half of the one-second pass and at its end; components a
  // kind does not use are 0.
  glm::vec4 from, middle, to;
};

// Adds only the parameter interface, since TweenComponentTest is a test fixture already and
// TestWithParam would bring in a second testing::Test base.
class VelTweenKindsTest : public TweenComponentTest, public testing::WithParamInterface<KindCase> {
 public:
  // Make, reachable from the case table.
  template <class T>
  T& MakeTween() {
    return Make<T>();
  }
};

// The distance covers all four components, so a change in a channel that should stay still fails
// as well.
void ExpectNear(glm::vec4 actual, glm::vec4 expected, const char* when) {
  EXPECT_LT(glm::distance(actual, expected), 1e-3f)
      << when << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

TEST_P(VelTweenKindsTest, PlaysForwardThenBackOnTime) {
  const KindCase& kind = GetParam();
  Subject subject = kind.make(*this);

  subject.tween->PlayForward();
  // Read before any frame is stepped: an idle tween has to write its start value inside
  // PlayForward.
  ExpectNear(subject.read(), kind.from, "idle, at once");
  Run(0.5);
  ExpectNear(subject.read(), kind.middle, "half way forward");
  Run(0.5);
  ExpectNear(subject.read(), kind.to, "forward end");

  subject.tween->PlayReverse();
  Run(0.5);
  ExpectNear(subject.read(), kind.middle, "half way back");
  Run(0.5);
  ExpectNear(subject.read(), kind.from, "reverse end");
}

// The makers run inside the test body, not when the table is built, so every object is created in
// the scene of the test that uses it.
const KindCase kKinds[] = {
    {"AlphaOfCanvasGroup",
     [](VelTweenKindsTest& test) {
       auto& tween = test.MakeTween<VelTweenAlpha>();
       tween.to = 1.0f;
       engine::CanvasGroup* group = tween.canvasGroup.Get();
       return Subject{&tween, [group] { return glm::vec4(group->alpha, 0, 0, 0); }};
     },
     {0, 0, 0, 0},
     {0.5f, 0, 0, 0},
     {1, 0, 0, 0}},
    {"AlphaOfGraphicKeepsItsColour",
     [](VelTweenKindsTest&) {
       // Make adds and resets the tween straight away, which leaves no moment to put an image on
       // the object first, so its steps are repeated here.
       engine::RectTransform& rect = engine::CreateUIObject("Image");
       auto& image = rect.gameObject().AddComponent<engine::UIImage>();
       // Three different colour channels reveal any that gets overwritten, and the alpha of 1
       // shows that the start value 0 is really written.
       image.color = {0.2f, 0.4f, 0.6f, 1.0f};
       auto& tween = rect.gameObject().AddComponent<VelTweenAlpha>();
       tween.Reset();
       tween.easeForward = engine::tween::Ease::Linear;
       tween.duration = 1.0f;
       tween.to = 1.0f;
       return Subject{&tween,
                      [&image] { return glm::vec4(image.color.r, image.color.g, image.color.b, image.color.a); }};
     },
     {0.2f, 0.4f, 0.6f, 0},
     {0.2f, 0.4f, 0.6f, 0.5f},
     {0.2f, 0.4f, 0.6f, 1}},
    {"ColorAllFourChannels",
     [](VelTweenKindsTest&) {
       engine::RectTransform& rect = engine::CreateUIObject("Image");
       auto& image = rect.gameObject().AddComponent<engine::UIImage>();
       auto& tween = rect.gameObject().AddComponent<VelTweenColor>();
       tween.Reset();
       tween.easeForward = engine::tween::Ease::Linear;
       tween.duration = 1.0f;
       // Only the start is set; the default end is opaque white, which gives 0.5 in all four
       // channels half way.
       tween.from = engine::Color::Clear();
       return Subject{&tween,
                      [&image] { return glm::vec4(image.color.r, image.color.g, image.color.b, image.color.a); }};
     },
     {0, 0, 0, 0},
     {0.5f, 0.5f, 0.5f, 0.5f},
     {1, 1, 1, 1}},
    {"AnchoredPosition",
     [](VelTweenKindsTest& test) {
       auto& tween = test.MakeTween<VelTweenPosition>();
       tween.to = {100.0f, 50.0f};
       engine::RectTransform* rect = tween.mainTarget.Get();
       return Subject{&tween, [rect] { return glm::vec4(rect->anchoredPosition(), 0, 0); }};
     },
     {0, 0, 0, 0},
     {50, 25, 0, 0},
     {100, 50, 0, 0}},
    {"RotationAlongTheShortestArc",
     [](VelTweenKindsTest& test) {
       auto& tween = test.MakeTween<VelTweenRotation>();
       // About a single axis, turning the angles and taking the arc both give 45 degrees half way.
       // RotationShapeDependsOnTheStyle tells the two apart.
       tween.to = {0.0f, 0.0f, 90.0f};
       engine::RectTransform* rect = tween.mainTarget.Get();
       return Subject{&tween, [rect] { return glm::vec4(rect->localEulerAngles(), 0); }};
     },
     {0, 0, 0, 0},
     {0, 0, 45, 0},
     {0, 0, 90, 0}},
    {"LocalScale",
     [](VelTweenKindsTest& test) {
       auto& tween = test.MakeTween<VelTweenScale>();
       tween.to = glm::vec3(2.0f);
       engine::RectTransform* rect = tween.mainTarget.Get();
       return Subject{&tween, [rect] { return glm::vec4(rect->localScale(), 0); }};
     },
     {0, 0, 0, 0},
     {1, 1, 1, 0},
     {2, 2, 2, 0}},
    {"SizeDelta",
     [](VelTweenKindsTest& test) {
       auto& tween = test.MakeTween<VelTweenSize>();
       // A start other than zero and unequal ranges per axis: half way is (10 + 110) / 2 = 60 and
       // (10 + 210) / 2 = 110.
       tween.from = {10.0f, 10.0f};
       tween.to = {110.0f, 210.0f};
       engine::RectTransform* rect = tween.mainTarget.Get();
       return Subject{&tween, [rect] { return glm::vec4(rect->sizeDelta(), 0, 0); }};
     },
     {10, 10, 0, 0},
     {60, 110, 0, 0},
     {110, 210, 0, 0}},
};

// The table's names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, VelTweenKindsTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// The value operations read and write the own object even when another object is animated.
TEST_F(TweenComponentTest, ValueOperationsUseTheOwnObject) {
  auto& tween = Make<VelTweenPosition>("Own");
  engine::RectTransform& other = engine::CreateUIObject("Other");
  // From here the animated object and the component's own object differ, so each check can tell
  // which one was used.
  tween.mainTarget = &other;
  auto* own = dynamic_cast<engine::RectTransform*>(&tween.transform());
  own->SetAnchoredPosition({7.0f, 8.0f});

  tween.SetCurrentValueToStart();
  EXPECT_EQ(tween.from, glm::vec2(7.0f, 8.0f));
  tween.to = {1.0f, 2.0f};
  tween.SetEndToCurrentValue();
  EXPECT_EQ(own->anchoredPosition(), glm::vec2(1.0f, 2.0f));
  EXPECT_EQ(other.anchoredPosition(), glm::vec2(0.0f));
  // Both operations copy values directly and must not start a tween.
  EXPECT_FALSE(tween.MainTween().IsActive());
}

// An idle pass starts from `from`; a second request mid-way continues from where the first stands.
TEST_F(TweenComponentTest, ReplayMidwayContinuesFromTheCurrentValue) {
  auto& tween = Make<VelTweenAlpha>();
  tween.to = 1.0f;
  engine::CanvasGroup& group = *tween.canvasGroup;
  // Neither end of the tween, so a start that failed to write 0 would be noticed.
  group.alpha = 0.8f;

  tween.PlayForward();
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  Run(0.5);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
  tween.PlayForward();
  EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
  Run(0.5);
  // The second request runs a full second over the remaining range: from 0.5 to 1, half way is
  // 0.75, and the end comes 1 s after the replay.
  EXPECT_NEAR(group.alpha, 0.75f, 1e-3f);
  Run(0.5);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

// An endless forward loop turns the Euler angles themselves; every other pass slerps to the end rotation.
TEST_F(TweenComponentTest, RotationShapeDependsOnTheStyle) {
  // Two axes are needed, because about one axis both shapes pass through the same rotations.
  const glm::vec3 end{90.0f, 90.0f, 0.0f};
  // Half of the angles, (45, 45, 0), turned into a rotation; the arc below instead starts at the
  // identity, which glm writes with w first.
  const glm::quat euler = engine::EulerDegrees(end * 0.5f);
  const glm::quat arc = glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), engine::EulerDegrees(end), 0.5f);
  // The absolute dot product is the cosine of half the angle between two rotations, and the sign
  // is dropped because q and -q are the same rotation. Below 0.999 means more than about 5 degrees
  // apart, while the check above 0.9999 allows less than 2, so no result can match both shapes.
  ASSERT_LT(std::abs(glm::dot(euler, arc)), 0.999f) << "the two shapes must differ half way";
  struct Case {
    Style style;
    glm::quat expected;
  } cases[] = {
      {Style::Loop, euler},
      {Style::Once, arc},
      {Style::LoopWithCount, arc},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh object. The endless loop of the first case keeps turning its own
    // target until the fixture's destructor kills all tweens.
    auto& tween = Make<VelTweenRotation>();
    tween.to = end;
    tween.styleForward = c.style;
    tween.PlayForward();
    Run(0.5);
    EXPECT_GT(std::abs(glm::dot(tween.mainTarget->localRotation(), c.expected)), 0.9999f)
        << "style " << static_cast<int>(c.style);
  }
}

// The step is the distance from start to end, here 100, and the pass goes on from the end: from
// 100 to 200 instead of back to 0.
TEST_F(TweenComponentTest, ReverseIncrementalMovesOnByOneMoreStep) {
  auto& tween = Make<VelTweenPosition>();
  tween.to = {100.0f, 0.0f};
  tween.reverseIncremental = true;
  tween.styleForward = Style::Loop;  // ignored by an incremental pass
  tween.startEventWhen = EventWhen::Reverse;
  tween.finishedEventWhen = EventWhen::Reverse;
  int finished = 0;
  tween.AddListenerToEnd([&] { ++finished; });

  tween.PlayReverse();
  EXPECT_EQ(tween.mainTarget->anchoredPosition(), glm::vec2(100.0f, 0.0f));
  Run(0.5);
  EXPECT_NEAR(tween.mainTarget->anchoredPosition().x, 150.0f, 1e-2f);
  // In total 1.1 s, past the one-second pass: a loop would have moved on or started over, whereas
  // this pass stays at 200 and ends once.
  Run(0.6);
  EXPECT_EQ(tween.mainTarget->anchoredPosition(), glm::vec2(200.0f, 0.0f));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tween.Animating());
}

}  // namespace
}  // namespace toolkit_test
