/*
 * Builds the revive offer, the end card, the rating prompt and the pause card as object trees, and
 * stores pointers to their live parts in the screen components. Small helpers make the repeated
 * pieces: quiet buttons, outlined headings, particle bursts, tween groups and growing stars. Texts
 * that start empty or as "0" are placeholders for the components to write over. The end card also
 * receives three song card templates, which build nothing until they are invoked and which keep a
 * reference to the static palette.
 */
#include "scenes/ui/RunScreenTemplates.h"

#include <array>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UIParticleSystem.h"
#include "scenes/ui/UIKit.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenControl.h"
#include "toolkit/tween/VelTweenScale.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using glm::vec2;
namespace kit = UIKit;
namespace Endgame = UI::Endgame;

using namespace kit::Anchors;
constexpr Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
// White at 18 percent alpha, so an unearned star shows as a faint outline of the place the gold
// one will take.
constexpr Color kDimStar{1.0f, 1.0f, 1.0f, 0.18f};
constexpr vec2 kSongCard{960, 210};  // layout units

// A button in the card's own colours, for the quieter choice beside the accent one.
engine::Button& QuietButton(engine::Transform& parent, const std::string& name, const std::string& words, vec2 anchor,
                            vec2 position, vec2 size, const kit::Palette& palette) {
  // Builds an accent button and then recolours it, so size, rounding and font follow the same
  // rules as the main button beside it.
  engine::Button& button = kit::TextButton(parent, name, words, anchor, position, size, palette);
  // The target is held as a general graphic, hence the cast. If it were not an image, the face
  // would keep the accent colour.
  if (auto* face = dynamic_cast<engine::UIImage*>(button.targetGraphic.Get())) face->color = palette.backgroundBottom;
  // The text sits on a child of the button, so it has to be searched for below the button's
  // object.
  if (auto* label = button.gameObject().GetComponentInChildren<engine::Text>()) label->color = palette.text;
  return button;
}

// The box is 960 wide whatever the parent, and 1.4 times the font size high: 210 for a size of
// 150. On the 820 wide pause card it sticks out by 70 on each side, which does not show because
// the text is centred.
engine::Text& Heading(RectTransform& parent, const std::string& name, const std::string& words, vec2 anchor,
                      vec2 position, float fontSize, Color color) {
  engine::Text& text = kit::Label(kit::Box(parent, name, anchor, position, {960, fontSize * 1.4f}), words, fontSize,
                                  color, TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  kit::Readable(text);
  return text;
}

// Sprays count particles within 0.15 s. Unlike the coin burst of the list rows, the object is left
// active.
engine::ParticleSystem& Burst(engine::Transform& parent, const std::string& name, vec2 position, Color color, int count,
                              float speed) {
  RectTransform& rect = kit::Box(parent, name, kCentre, position, {10, 10});
  auto& fx = rect.gameObject().AddComponent<engine::ParticleSystem>();
  rect.gameObject().AddComponent<engine::UIParticleSystem>();
  fx.main.loop = false;
  fx.main.duration = 0.15f;
  fx.main.startLifetime = 0.8f;
  fx.main.startSpeed = speed;
  fx.main.startSize = 18;
  fx.main.startColor = color;
  fx.main.maxParticles = count;
  // Reads the duration set above, so it must come after it. With 24 particles the rate is 24 /
  // 0.15 = 160 a second, and the cap of the same count stops any surplus.
  fx.emission.rateOverTime.constant = static_cast<float>(count) / fx.main.duration;
  return fx;
}

// Wraps tweens into one group component on the object. The kind is set before Reset and the
// members after it, so the list passed in is the one that stays.
Vel_Package::VelTweenControl& Group(engine::SceneObject& object, Vel_Package::GroupTween kind,
                                    std::vector<engine::Ref<Vel_Package::VelTween>> members) {
  auto& group = object.AddComponent<Vel_Package::VelTweenControl>();
  group.groupTween = kind;
  group.Reset();
  group.listTween = std::move(members);
  return group;
}

// One star of the end card: a dim star always there, the bright one growing in over it.
Endgame::StarEndgame& EndStar(RectTransform& parent, int index, vec2 position, float size) {
  const std::string name = "Star " + std::to_string(index + 1);
  // The dim star is a sibling of the bright one, not its parent or child, so it keeps full size
  // while the bright one is scaled. Created first, it lies underneath.
  kit::ShapeImage(parent, name + " Back", kit::Shape::Star, kCentre, position, size, kDimStar);
  engine::UIImage& bright = kit::ShapeImage(parent, name, kit::Shape::Star, kCentre, position, size, kGold);
  RectTransform& rect = *bright.rectTransform();
  auto& star = rect.gameObject().AddComponent<Endgame::StarEndgame>();
  auto& grow = rect.gameObject().AddComponent<Vel_Package::VelTweenScale>();
  grow.Reset();
  grow.from = glm::vec3(0.0f);
  grow.to = glm::vec3(1.0f);
  grow.duration = 0.35f;
  // OutBack shoots a little past full size before settling, which gives the star its pop.
  // Shrinking has its own ease, and sameStyleInReverse is turned off below so that it is used.
  grow.easeForward = engine::tween::Ease::OutBack;
  grow.easeReverse = engine::tween::Ease::InQuad;
  grow.sameStyleInReverse = false;
  star.tweenControl = &Group(rect.gameObject(), Vel_Package::GroupTween::Other, {&grow});
  // The star's object stays active after shrinking, so it can be grown again without being
  // switched on first.
  star.tweenControl->disableAfterReverse = false;
  // A child of the star, placed at its centre, so it also takes on the star's scale.
  star.starParticle = &Burst(rect, "starParticle", {0, 0}, kGold, 24, 380);
  // Matches the tween's start value; without it the gold star would be visible at full size before
  // its tween first plays.
  rect.SetLocalScale(glm::vec3(0.0f));
  return star;
}

// The song card of one kind of music: the kind's colour band, the name and the artist scrolling in their
// masks, and the replay button.
engine::Template<Endgame::SongEndgame> SongCard(const char* kind, Color band, const kit::Palette& palette) {
  // The kind is captured as a bare pointer, so the characters must outlive the template; the
  // callers pass string literals. The band colour is copied and the palette is held by reference.
  return [kind, band, &palette]() -> Endgame::SongEndgame& {
    RectTransform& root = engine::CreateUIObject(std::string("Song Card ") + kind);
    root.SetSizeDelta(kSongCard);
    kit::Panel(root, palette.backgroundBottom, 40);
    auto& card = root.gameObject().AddComponent<Endgame::SongEndgame>();
    RectTransform& badge = kit::Box(root, "Kind", kLeft, {110, 0}, {160, 160});
    kit::Panel(badge, band, 40).raycastTarget = false;
    kit::Label(kit::Fill(badge, "Label"), kind, 46, palette.accentText, TextAnchor::MiddleCenter,
               engine::FontStyle::Bold);
    // The component takes a list of labels for the name and another for the artist. This card
    // gives one of each.
    card.songTexts = {
        &kit::ScrollingLabel(root, "songText", kLeft, {460, 34}, {480, 70}, 52, palette.text, engine::FontStyle::Bold)};
    card.authorTexts = {&kit::ScrollingLabel(root, "authorText", kLeft, {460, -40}, {480, 56}, 40, palette.textDim)};
    engine::Button& replay = kit::TextButton(root, "playButton", "Replay", kRight, {-130, 0}, {220, 110}, palette);
    card.playButton = &replay;
    // The replay button doubles as the object that marks the selected song. It starts inactive, so
    // a card offers no replay until that object is switched on.
    card.selectedFullSongObject = &replay.gameObject();
    replay.gameObject().SetActive(false);
    return card;
  };
}

}  // namespace

// From the top down the card holds the title, the progress bar with its stars, the countdown ring
// and the two buttons. The component later drives scoreFill, brightStars, timerFill and timerText,
// so those fields must point at the changing parts and not at the tracks behind them.
Endgame::UIRevive& BuildReviveScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIRevive");
  RectTransform& card = kit::VeiledCard(root, "Card", {0, 40}, {900, 1120}, palette.panel);
  auto& screen = root.gameObject().AddComponent<Endgame::UIRevive>();
  Heading(card, "Title", "Keep going?", kTop, {0, -120}, 86, palette.text);

  // How far the run got, with a star over each third of the bar.
  constexpr float kBarWidth = 700;
  // Shared by the bar and the stars above it, so both move together.
  constexpr float kBarY = 300;
  screen.scoreFill = &kit::ProgressBar(card, "scoreFill", kCentre, {0, kBarY}, {kBarWidth, 40},
                                       palette.backgroundBottom, palette.accent);
  // The threshold table is read with the same index, so it needs at least as many entries as there
  // are bright stars.
  for (std::size_t i = 0; i < screen.brightStars.size(); ++i) {
    // Maps a share of the run to a place along the bar, whose centre is 0: a threshold of 0.5
    // gives -350 + 700 * 0.5 = 0, and 1 gives the right end at 350.
    const vec2 at{-kBarWidth / 2 + kBarWidth * Endgame::UIRevive::kStarThresholds[i], kBarY + 70};
    kit::ShapeImage(card, "Star " + std::to_string(i + 1) + " Back", kit::Shape::Star, kCentre, at, 90, kDimStar);
    engine::UIImage& bright =
        kit::ShapeImage(card, "brightStar " + std::to_string(i + 1), kit::Shape::Star, kCentre, at, 90, kGold);
    // The bright star is stored as a whole object, so it can be switched on or off over the dim
    // one, which stays.
    screen.brightStars[i] = &bright.gameObject();
  }

  // The countdown: a ring that empties around the seconds left.
  constexpr vec2 kRingAt{0, 10};
  // The track comes first, so the part of the ring that has emptied shows it from underneath.
  kit::ShapeImage(card, "Timer Track", kit::Shape::Ring, kCentre, kRingAt, 330, palette.backgroundBottom);
  engine::UIImage& ring = kit::ShapeImage(card, "timerFill", kit::Shape::Ring, kCentre, kRingAt, 330, palette.accent);
  // A radial fill lets one number drive the countdown. The amount is not set here.
  ring.type = engine::UIImage::Type::Filled;
  ring.fillMethod = engine::UIImage::FillMethod::Radial360;
  ring.fillClockwise = false;
  screen.timerFill = &ring;
  screen.timerText = &kit::Label(kit::Box(card, "timerText", kCentre, kRingAt, {260, 220}), "5", 170, palette.text,
                                 TextAnchor::MiddleCenter, engine::FontStyle::Bold);

  screen.reviveButton = &kit::TextButton(card, "reviveButton", "Revive", kCentre, {0, -280}, {560, 140}, palette);
  screen.endButton = &QuietButton(card, "endButton", "No, thanks", kCentre, {0, -440}, {420, 110}, palette);
  kit::FadeInOut(screen, 0.2f);
  return screen;
}

// The upper parts hang from the top edge, while score, song and buttons are placed from the
// centre. On a canvas of another height the distance between these two groups changes, so check
// both when moving anything near the middle.
Endgame::UIEndgame& BuildEndgameScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIEndgame");
  kit::Gradient(kit::Fill(root, "Background"), palette.backgroundBottom, palette.backgroundTop);
  auto& screen = root.gameObject().AddComponent<Endgame::UIEndgame>();
  screen.bonusCoinMultiplier = 2;

  // Top bar: settings on the left, the coin balance on the right.
  screen.settingButton = &QuietButton(root, "settingButton", "Settings", kTopLeft, {190, -110}, {300, 100}, palette);
  RectTransform& coins = kit::Box(root, "Coins", kTopRight, {-200, -110}, {320, 100});
  kit::Panel(coins, palette.panel, 50).raycastTarget = false;
  kit::ShapeImage(coins, "Coin", kit::Shape::Disc, kLeft, {52, 0}, 64, kGold);
  screen.playerCoins = &kit::Label(kit::Box(coins, "playerCoins", kLeft, {190, 0}, {200, 80}), "0", 52, palette.text,
                                   TextAnchor::MiddleLeft, engine::FontStyle::Bold);
  // The tween sits on the whole plate, so coin and number swell together by 15 percent, from a
  // width of 320 to 368.
  auto& pulse = coins.gameObject().AddComponent<Vel_Package::VelTweenScale>();
  pulse.Reset();
  pulse.from = glm::vec3(1.0f);
  pulse.to = glm::vec3(1.15f);
  pulse.duration = 0.12f;
  pulse.styleForward = Vel_Package::Style::LoopWithCount;
  pulse.loopCount = 1;
  screen.playerCoinTween = &pulse;

  screen.playingSong = &Heading(root, "playingSong", "", kTop, {0, -300}, 72, palette.text);
  RectTransform& starRow = kit::Box(root, "Stars", kTop, {0, -520}, {900, 300});
  // The middle star stands 50 units higher and is 250 wide against 200. The outer ones begin 170
  // from the centre and the middle one ends at 125, which leaves 45 between them.
  const std::array<vec2, 3> starAt{vec2{-270, -20}, vec2{0, 30}, vec2{270, -20}};
  for (int i = 0; i < 3; ++i)
    screen.stars[static_cast<std::size_t>(i)] = &EndStar(starRow, i, starAt[i], i == 1 ? 250 : 200);
  // Anchored to the screen's centre, unlike the star row, which hangs from the top. At 700 units a
  // second for 0.8 s a particle covers about 560 units.
  screen.starFX = &Burst(root, "starFX", {0, 420}, palette.accent, 60, 700);

  Heading(root, "Score Caption", "Score", kCentre, {0, 250}, 52, palette.textDim);
  screen.currentScore = &Heading(root, "currentScore", "0", kCentre, {0, 150}, 150, palette.text);
  // The caption ends at 300 and the number starts at 310. Aligned towards each other, they read as
  // one line however many digits there are.
  RectTransform& best = kit::Box(root, "Best", kCentre, {0, 30}, {600, 80});
  kit::Label(kit::Box(best, "Best Caption", kLeft, {150, 0}, {300, 80}), "Best", 50, palette.textDim,
             TextAnchor::MiddleRight);
  screen.oldScore = &kit::Label(kit::Box(best, "oldScore", kRight, {-150, 0}, {280, 80}), "0", 54, palette.text,
                                TextAnchor::MiddleLeft, engine::FontStyle::Bold);

  // Exactly the size of a song card, so the card built from a template fits the holder.
  RectTransform& songHolder = kit::Box(root, "songInstantiate", kCentre, {0, -150}, kSongCard);
  screen.songInstantiate = &songHolder;
  // Three templates, not cards. Each keeps its own name and colour, so a card can be made at any
  // later time.
  screen.songPrefabs = {SongCard("Pop", Color{1.0f, 0.62f, 0.8f, 1.0f}, palette),
                        SongCard("EDM", Color{0.55f, 0.8f, 1.0f, 1.0f}, palette),
                        SongCard("More", Color{0.75f, 0.95f, 0.6f, 1.0f}, palette)};

  // The way on fades in once the stars are in.
  RectTransform& buttons = kit::Box(root, "Buttons", kCentre, {0, -560}, {960, 520});
  // Created without words because its label needs a narrower box and a smaller font than
  // TextButton gives: 150 * 0.42 would be 63.
  screen.bonusButton = &kit::TextButton(buttons, "bonusButton", "", kTop, {0, -90}, {760, 150}, palette);
  auto& bonusFace = *screen.bonusButton->GetComponent<RectTransform>();
  if (auto* label = screen.bonusButton->gameObject().GetComponentInChildren<engine::Text>()) {
    // Pulls the label's right edge in by 250 units, exactly where the amount plate begins: it is
    // centred 135 from the right edge and is 230 wide.
    label->GetComponent<RectTransform>()->SetOffsetMax({-250, 0});
    label->SetText("Bonus for an ad");
    label->fontSize = 50;
  }
  kit::Panel(kit::Box(bonusFace, "Amount", kRight, {-135, 0}, {230, 110}), palette.backgroundBottom, 55).raycastTarget =
      false;
  // Coin and number are children of the button and not of the plate. They come after it, so they
  // are drawn on top.
  kit::ShapeImage(bonusFace, "Coin", kit::Shape::Disc, kRight, {-205, 0}, 56, kGold);
  screen.bonusCoinText = &kit::Label(kit::Box(bonusFace, "bonusCoinText", kRight, {-110, 0}, {150, 90}), "0", 52,
                                     palette.text, TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  screen.homeButton = &QuietButton(buttons, "homeButton", "Home", kCentre, {-210, -80}, {360, 130}, palette);
  screen.nextButton = &kit::TextButton(buttons, "nextButton", "Next song", kCentre, {210, -80}, {360, 130}, palette);
  // One tween on the holder fades the bonus, home and next buttons together.
  auto& appear = buttons.gameObject().AddComponent<Vel_Package::VelTweenAlpha>();
  appear.Reset();
  appear.from = 0.0f;
  appear.to = 1.0f;
  appear.duration = 0.3f;
  appear.easeForward = engine::tween::Ease::OutQuad;
  screen.tweenButtons = &Group(buttons.gameObject(), Vel_Package::GroupTween::Other, {&appear});
  // The delay is meant for appearing and not for the way back; its length is not set here.
  screen.tweenButtons->delayWhen = Vel_Package::DelayWhen::Forward;
  screen.tweenButtons->enableBeforeForward = false;
  screen.tweenButtons->disableAfterReverse = false;
  kit::FadeInOut(screen);
  return screen;
}

// The prompt text starts empty and is left to the component. The accent button rates, and the
// quiet one below it closes.
UI::Rate::UIRate& BuildRateScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIRate");
  RectTransform& card = kit::VeiledCard(root, "Card", {0, 0}, {860, 760}, palette.panel);
  auto& screen = root.gameObject().AddComponent<UI::Rate::UIRate>();
  // Decoration that takes no presses. The centres run -240, -120, 0, 120, 240, so stars of 100
  // have gaps of 20 and the row is centred.
  for (int i = 0; i < 5; ++i)
    kit::ShapeImage(card, "Star " + std::to_string(i + 1), kit::Shape::Star, kTop, {-240.0f + 120.0f * i, -130}, 100,
                    kGold);
  screen.rateText = &kit::Label(kit::Box(card, "rateText", kCentre, {0, 50}, {760, 220}), "", 60, palette.text);
  screen.rateButton = &kit::TextButton(card, "rateButton", "Rate now", kCentre, {0, -160}, {520, 130}, palette);
  screen.closeButton = &QuietButton(card, "closeButton", "Later", kCentre, {0, -300}, {360, 100}, palette);
  kit::FadeInOut(screen, 0.2f);
  return screen;
}

Endgame::UIPause& BuildPauseScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIPause");
  RectTransform& card = kit::VeiledCard(root, "Card", {0, 0}, {820, 760}, palette.panel);
  auto& screen = root.gameObject().AddComponent<Endgame::UIPause>();
  // The title is also the component's countText, so the word "Paused" can be replaced in place.
  screen.countText = &Heading(card, "countText", "Paused", kTop, {0, -170}, 120, palette.text);
  RectTransform& choices = kit::Box(card, "choices", kCentre, {0, -110}, {800, 420});
  screen.resumeButton = &kit::TextButton(choices, "resumeButton", "Resume", kCentre, {0, 70}, {520, 140}, palette);
  screen.homeButton = &QuietButton(choices, "homeButton", "Home", kCentre, {0, -110}, {400, 110}, palette);
  // Both buttons hang under one object, so a single switch can hide or show them together.
  screen.choices = &choices.gameObject();
  // No fade: the game clock stands still behind this card, and its tweens with it.
  return screen;
}

}  // namespace Ryzo::Scripts::Scenes
