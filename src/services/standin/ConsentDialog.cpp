/*
 * Builds the consent form and reports the player's choice. Both buttons lead to Answer, which
 * hides the dialog and raises onAnswer with the choice; storing it is left to the listener.
 */
#include "services/standin/ConsentDialog.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIImage.h"
#include "services/standin/CardWidgets.h"

namespace Ryzo::Scripts::Services {
namespace {

constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.7f};
constexpr engine::Color kPanel{0.14f, 0.15f, 0.2f, 1.0f};
constexpr engine::Color kAccept{0.18f, 0.55f, 0.32f, 1.0f};
constexpr engine::Color kDecline{0.35f, 0.35f, 0.4f, 1.0f};

}  // namespace

ConsentDialog& ConsentDialog::Create(engine::Transform& parent) {
  const auto [dialog, back] = CreateCard<ConsentDialog>("Consent Dialog", parent, kDim);

  engine::RectTransform& panel = engine::CreateUIObject("Panel", &back);
  // The panel reaches 230 units above and below its centre. The lowest button, at -180 and 64
  // high, ends at -212, which leaves a margin of 18; the two buttons are 16 apart.
  panel.SetSizeDelta({480.0f, 460.0f});
  panel.gameObject().AddComponent<engine::UIImage>().color = kPanel;
  AddCardLabel(panel, "Title", "Your privacy", {0.0f, 170.0f}, {440.0f, 50.0f}, 34.0f);
  engine::Text& body = AddCardLabel(panel, "Body",
                                    "pulsehop is free and shows adverts. May our advertising partners use data "
                                    "from this device to choose the adverts you see? You can play either way.",
                                    {0.0f, 40.0f}, {420.0f, 180.0f}, 22.0f);
  body.lineSpacing = 1.2f;
  AddCardButton(panel, "Accept", {0.0f, -100.0f}, {380.0f, 64.0f}, kAccept).onClick.AddListener(dialog, [&dialog] {
    dialog.Answer(true);
  });
  AddCardButton(panel, "Decline", {0.0f, -180.0f}, {380.0f, 64.0f}, kDecline).onClick.AddListener(dialog, [&dialog] {
    dialog.Answer(false);
  });
  return dialog;
}

void ConsentDialog::Show() { gameObject().SetActive(true); }

bool ConsentDialog::IsShowing() const { return gameObject().activeInHierarchy(); }

void ConsentDialog::Answer(bool accepted) {
  // Only the first press counts; another one finds the dialog hidden and raises nothing.
  if (!IsShowing()) return;
  // Hidden before the event, so a listener that calls Show again is not undone on return.
  gameObject().SetActive(false);
  onAnswer.Invoke(accepted);
}

}  // namespace Ryzo::Scripts::Services
