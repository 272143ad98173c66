// Toggles and tab groups under a finger, and the pressed tint of buttons.
#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

class ToggleTest : public UIFixture {
 protected:
  Toggle& MakeToggle(const std::string& name, glm::vec2 position) {
    UIImage& back = ImageAt(name, position, {200, 200});
    UIImage& mark = ImageAt(name + " mark", {0, 0}, {100, 100}, back.rectTransform());
    auto& toggle = back.gameObject().AddComponent<Toggle>();
    toggle.graphic = &mark;
    toggle.onValueChanged.AddListener([this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    return toggle;
  }
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, ATapFlipsItAndShowsTheMarkOnlyWhileOn) {
  Toggle& toggle = MakeToggle("sound", {0, 0});
  Frame();  // the mark, set after the toggle was made, is hidden from the first frame
  EXPECT_EQ(toggle.graphic->fadeAlpha, 0.0f);
  Tap(Screen({0, 0}));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(toggle.graphic->fadeAlpha, 1.0f);
  Tap(Screen({0, 0}));
  EXPECT_FALSE(toggle.isOn());
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetIsOn(true);  // no change, no event
  EXPECT_EQ(changes, (std::vector<std::string>{"sound on", "sound off"}));
}

TEST_F(ToggleTest, TabsInAGroupExcludeEachOther) {
  ToggleGroup& tabs = SceneObject::Create("tabs").AddComponent<ToggleGroup>();
  Toggle& pop = MakeToggle("pop", {-300, 0});
  Toggle& edm = MakeToggle("edm", {300, 0});
  pop.SetGroup(&tabs);
  edm.SetGroup(&tabs);
  pop.SetIsOn(true);
  changes.clear();
  Tap(Screen({300, 0}));
  EXPECT_TRUE(edm.isOn());
  EXPECT_FALSE(pop.isOn());
  Tap(Screen({300, 0}));  // the tab that is on stays on
  EXPECT_TRUE(edm.isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"pop off", "edm on"}));
  EXPECT_EQ(tabs.ActiveToggles(), std::vector<Toggle*>{&edm});
  tabs.allowSwitchOff = true;
  Tap(Screen({300, 0}));
  EXPECT_FALSE(tabs.AnyTogglesOn());
}

TEST_F(UIFixture, AButtonIsTintedWhilePressedAndWhenItMayNotReact) {
  UIImage& image = ImageAt("button", {0, 0}, {200, 200});
  image.color = {1, 0.5f, 0, 1};
  auto& button = image.gameObject().AddComponent<Button>();
  Down(Screen({0, 0}));
  Frames(10);  // longer than the fade
  EXPECT_EQ(image.tint, button.colors.pressedColor);
  EXPECT_EQ(image.color, (Color{1, 0.5f, 0, 1}));  // the authored colour is left alone
  Up(Screen({0, 0}));
  Frames(10);
  EXPECT_EQ(image.tint, Color::White());
  button.SetInteractable(false);
  Frames(10);
  EXPECT_EQ(image.tint, button.colors.disabledColor);
}

}  // namespace
}  // namespace uitest
