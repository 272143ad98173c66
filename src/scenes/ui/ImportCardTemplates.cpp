/*
 * Builds the import card and hands its panel, status line and progress fill to a DropImporter on
 * the same canvas, which is kept when scenes change.
 */
#include "scenes/ui/ImportCardTemplates.h"

#include "engine/core/SceneManager.h"
#include "scenes/ui/UIKit.h"

namespace Ryzo::Scripts::Scenes {
namespace {

namespace kit = UIKit;
constexpr int kImportCardSortingOrder = 200;  // above the splash and every menu screen

}  // namespace

Import::DropImporter& BuildDropImporter() {
  const kit::Palette& palette = kit::PaletteOf(1);
  engine::Canvas& canvas = kit::ScreenCanvas("DropImport Canvas", kImportCardSortingOrder);
  engine::DontDestroyOnLoad(canvas.gameObject());
  auto& importer = canvas.gameObject().AddComponent<Import::DropImporter>();
  engine::RectTransform& card = kit::Box(canvas.rectTransform(), "ImportCard", {0.5f, 0.5f}, {0, 0}, {900, 330});
  kit::Panel(card, palette.panel);
  importer.card = &card.gameObject();
  importer.status = &kit::Label(kit::Box(card, "status", {0.5f, 0.5f}, {0, 50}, {820, 160}), "", 48, palette.text);
  importer.fill = &kit::ProgressBar(card, "progress", {0.5f, 0.5f}, {0, -95}, {760, 36}, palette.backgroundBottom,
                                    palette.accent);
  // Hides the card alone. The importer sits on the canvas, which stays active, so it keeps running
  // and can switch the card on.
  card.gameObject().SetActive(false);
  return importer;
}

}  // namespace Ryzo::Scripts::Scenes
