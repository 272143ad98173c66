// The advert card and the consent dialog drawn by the real GL ES device offscreen, written as PNGs
// (pulsehop_advert_card.png, pulsehop_consent_dialog.png in the temporary folder) for a person to look
// at; a few pixels are checked. Skips without a GL ES 3 context.
#include "engine/ui/ScreenshotFixture.h"
#include "services/standin/AdCard.h"
#include "services/standin/ConsentDialog.h"

namespace servicestest {
namespace {

using namespace Ryzo::Scripts::Services;

class CardScreenshotTest : public uitest::ScreenshotFixture {
 protected:
  // Something bright of the game under the cards.
  void GameUnder() {
    engine::UIImage& game = ImageAt("game", {0, 0}, {0, 0});
    game.rectTransform()->Stretch();
    game.color = {1.0f, 0.55f, 0.2f, 1.0f};
  }
};

TEST_F(CardScreenshotTest, AdvertCardCoversTheGame) {
  GameUnder();
  engine::SceneObject& host = engine::SceneObject::Create("Network");
  AdCard& card = AdCard::Create(host.transform());
  card.Show(5.0f, "StandIn Network");
  Frame();
  Shoot("pulsehop_advert_card.png");
  const engine::Color corner = ColorAt(glm::vec2{-500, -900});
  EXPECT_LT(corner.r, 0.2f) << "the game shows through the card";
}

TEST_F(CardScreenshotTest, ConsentDialogDimsTheGame) {
  GameUnder();
  engine::SceneObject& host = engine::SceneObject::Create("Consent");
  ConsentDialog::Create(host.transform()).Show();
  Frame();
  Shoot("pulsehop_consent_dialog.png");
  const engine::Color corner = ColorAt(glm::vec2{-500, -900});
  EXPECT_GT(corner.r, 0.15f);  // dimmed, still seen
  EXPECT_LT(corner.r, 0.5f);
}

}  // namespace
}  // namespace servicestest
