// Which buttons and toggles the script driver sees, how `press` names pick one, and where they lie in the
// 540x960 reference frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/drive/ElementFinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFixture.h"
#include "toolkit/ui/VelBaseUI.h"

namespace {

using app::drive::DriveElement;
using app::drive::ElementFinder;

class DemoPanel : public Vel_Package::VelBaseUI {
 public:
  void Initialize() override {}
  void Show() override {}
  void Hide() override {}
};

class DriveElementFinderTest : public uitest::UIFixture {
 protected:
  // A button with a picture that takes presses and, when given, a label below it.
  engine::Button& AddButton(const std::string& name, glm::vec2 position, const std::string& label = "",
                            engine::Transform* parent = nullptr) {
    engine::RectTransform& rect = Element(name, position, {200, 100}, parent);
    rect.gameObject().AddComponent<engine::UIImage>();
    if (!label.empty()) {
      engine::RectTransform& text = Element(name + " Label", {0, 0}, {200, 100}, &rect);
      text.gameObject().AddComponent<engine::Text>().SetText(label);
    }
    return rect.gameObject().AddComponent<engine::Button>();
  }

  std::vector<std::string> VisibleNames() {
    Frame();
    std::vector<std::string> names;
    for (const DriveElement& e : ElementFinder::VisibleElements()) names.push_back(e.name);
    return names;
  }

  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
  }
};

TEST_F(DriveElementFinderTest, ListsWhatAPersonSeesWithItsPlaceInTheReferenceFrame) {
  AddButton("playButton", {0, 480}, "Play");
  engine::RectTransform& toggleRect = Element("musicToggle", {0, -480}, {200, 100});
  toggleRect.gameObject().AddComponent<engine::UIImage>();
  toggleRect.gameObject().AddComponent<engine::Toggle>();
  Frame();

  const auto elements = ElementFinder::VisibleElements();
  ASSERT_EQ(elements.size(), 2u);
  const DriveElement& play = elements[0];
  EXPECT_EQ(play.name, "playButton");
  EXPECT_EQ(play.label, "Play");
  EXPECT_TRUE(play.interactable);
  EXPECT_EQ(play.screen, "");
  // 1080x1920 pixels are twice the reference frame; y runs down from the top.
  EXPECT_FLOAT_EQ(play.rect.x, 220);
  EXPECT_FLOAT_EQ(play.rect.y, 215);
  EXPECT_FLOAT_EQ(play.rect.width, 100);
  EXPECT_FLOAT_EQ(play.rect.height, 50);
  EXPECT_EQ(elements[1].name, "musicToggle");
  EXPECT_FLOAT_EQ(elements[1].rect.y, 695);

  const auto json = ElementFinder::ToJson(elements);
  EXPECT_EQ(json[0]["name"], "playButton");
  EXPECT_EQ(json[0]["label"], "Play");
  EXPECT_EQ(json[0]["rect"], nlohmann::json({220.0, 215.0, 100.0, 50.0}));
  EXPECT_EQ(json[0]["interactable"], true);
  EXPECT_EQ(json[0]["screen"], "");
}

TEST_F(DriveElementFinderTest, LeavesOutWhatCannotBeSeen) {
  AddButton("shown", {0, 0});
  AddButton("inactive", {0, 300}).gameObject().SetActive(false);
  AddButton("offPicture", {900, 0});  // its centre lies past the right edge
  AddButton("transparent", {0, 600}).gameObject().AddComponent<engine::CanvasGroup>().alpha = 0;
  engine::RectTransform& group = Element("passThrough", {0, -400}, {400, 400});
  group.gameObject().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
  AddButton("underPassThrough", {0, 0}, "", &group);

  const auto names = VisibleNames();
  EXPECT_EQ(names, std::vector<std::string>{"shown"});
}

TEST_F(DriveElementFinderTest, ShowsButDoesNotPressWhatCannotReact) {
  AddButton("disabled", {0, 600}).SetInteractable(false);
  AddButton("covered", {0, 0});
  // A later sibling draws over it and takes the press first, as a dimming overlay does.
  ImageAt("overlay", {0, 0}, {400, 400});
  AddButton("free", {0, -600});
  Frame();

  for (const DriveElement& e : ElementFinder::VisibleElements()) EXPECT_EQ(e.interactable, e.name == "free") << e.name;
  EXPECT_TRUE(ElementFinder::Find("covered").empty());
  EXPECT_TRUE(ElementFinder::Find("disabled").empty());
  EXPECT_EQ(ElementFinder::Find("free").size(), 1u);
  EXPECT_EQ(ElementFinder::Describe(ElementFinder::VisibleElements()),
            "disabled [not interactable], covered [not interactable], free");

  // With the input dispatcher off (a list gliding) nothing reacts to a press.
  events->SetEnabled(false);
  Frame();
  EXPECT_TRUE(ElementFinder::Find("free").empty());
}

TEST_F(DriveElementFinderTest, PathsPickTheElementInsideTheNearestHolder) {
  // Two song rows with the same buttons; each row holds its title as a text.
  auto row = [&](const std::string& name, const std::string& title, float y) -> engine::Transform& {
    engine::RectTransform& rect = Element(name, {0, y}, {1000, 300});
    engine::RectTransform& text = Element(name + " Title", {-250, 0}, {400, 100}, &rect);
    text.gameObject().AddComponent<engine::Text>().SetText(title);
    AddButton("playButton", {300, 0}, "Play", &rect);
    return rect;
  };
  row("Row 1", "Rainy Tram - Lo Juniper", 400);
  row("Row 2", "Paper Lanterns - Mira Vale", -400);
  Frame();

  struct Case {
    const char* path;
    std::size_t found;
    float y;  // reference-frame top of the one found
  };
  const Case cases[] = {
      {"playButton", 2, 0},
      {"Play", 2, 0},  // by label
      {"Rainy Tram - Lo Juniper/playButton", 1, 255},
      {"Paper Lanterns - Mira Vale/Play", 1, 655},
      {"Row 2/playButton", 1, 655},  // an object name holds as well as a text
      {"Nowhere/playButton", 0, 0},
      {"Rainy Tram - Lo Juniper/settingsButton", 0, 0},
  };
  for (const Case& c : cases) {
    const auto found = ElementFinder::Find(c.path);
    EXPECT_EQ(found.size(), c.found) << c.path;
    if (found.size() == 1) {
      EXPECT_FLOAT_EQ(found[0].rect.y, c.y) << c.path;
    }
  }
}

TEST_F(DriveElementFinderTest, NamesTheScreenThatOwnsAnElement) {
  engine::RectTransform& panel = Element("Panel", {0, 0}, {1080, 1920});
  panel.gameObject().AddComponent<DemoPanel>();
  engine::RectTransform& inner = Element("Inner", {0, 0}, {600, 600}, &panel);
  AddButton("backButton", {0, 0}, "Back", &inner);
  Frame();

  const auto found = ElementFinder::Find("Back");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].screen, "DemoPanel");
}

}  // namespace
