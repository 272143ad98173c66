// Readability of the run's screens in every theme's palette: each pairing of a label colour with what the
// templates draw it on reaches 4.5:1, a see-through card judged over the darkest and the brightest run
// picture its veil can lie on.
#include <gtest/gtest.h>

#include "engine/render/Color.h"
#include "scenes/ui/UIKit.h"

namespace {

using engine::Color;
namespace kit = Ryzo::Scripts::Scenes::UIKit;

Color Over(const Color& top, const Color& below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1.0f};
}

TEST(RunScreensContrastTest, EveryLabelColourReadsOnWhatItIsDrawnOn) {
  const Color veil{0.0f, 0.0f, 0.0f, 0.62f};  // the revive, rating and pause cards' veil
  for (int theme = 1; theme <= 3; ++theme) {
    const kit::Palette& p = kit::PaletteOf(theme);
    for (const Color& scene : {Color::Black(), Color::White()}) {
      const Color card = Over(p.panel, Over(veil, scene));
      struct Pair {
        const char* what;
        Color text;
        Color behind;
      };
      const Pair pairs[] = {
          {"card title and countdown", p.text, card},
          {"accent button label", p.accentText, p.accent},
          {"quiet button label", p.text, p.backgroundBottom},
          {"end card heading, top", p.text, p.backgroundTop},
          {"end card caption, top", p.textDim, p.backgroundTop},
          {"end card caption, bottom", p.textDim, p.backgroundBottom},
          {"song card artist", p.textDim, p.backgroundBottom},
          {"coin balance", p.text, Over(p.panel, p.backgroundTop)},
      };
      for (const Pair& pair : pairs)
        EXPECT_GE(engine::ContrastRatio(pair.text, pair.behind), 4.5f) << "theme " << theme << ": " << pair.what;
    }
  }
}

}  // namespace
