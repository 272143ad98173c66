/*
 * Builds the object trees of five menu screens in code and wires each widget into the field of the
 * screen component that will drive it. Each Build function picks the theme's palette, stretches a
 * root over the canvas, adds the screen component, creates the widgets and ends with a fade. The
 * two list screens share one scrolling layout and also store a template, a callable that makes a
 * new row each time it is invoked. Those templates outlive the Build call and hold the palette by
 * reference, which works because PaletteOf returns an entry of a static table.
 */
#include "scenes/ui/MenuListTemplates.h"

#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/ui/UIKit.h"
#include "toolkit/tween/VelTweenControl.h"
#include "toolkit/tween/VelTweenPosition.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using glm::vec2;
namespace kit = UIKit;

using namespace kit::Anchors;
// Both row templates give their root this size. With the column's spacing of 24, neighbouring rows
// start 174 units apart.
constexpr vec2 kListRow{960, 150};
constexpr Color kGold{1.0f, 0.8f, 0.25f, 1.0f};

// Moves a row's body, not its root, because the layout group positions the root. The shift of 1100
// is larger than the row's width of 960, so at the start the body's left edge lies 140 units
// beyond the row's right edge. {0, 0} is the resting place of a stretched child.
Vel_Package::VelTweenPosition& SlideIn(RectTransform& body) {
  auto& slide = body.gameObject().AddComponent<Vel_Package::VelTweenPosition>();
  // Reset comes before the assignments, so the values below are the ones that stand.
  slide.Reset();
  slide.from = {1100, 0};
  slide.to = {0, 0};
  slide.duration = 0.3f;
  slide.easeForward = engine::tween::Ease::OutCubic;
  // This picks the directions in which a delay counts; no delay length is set here.
  slide.delayWhen = Vel_Package::DelayWhen::Both;
  return slide;
}

// A short one-off spray: 200 particles a second for 0.2 s gives 40, which is exactly the
// maxParticles cap. Raise the rate or the duration and the cap has to rise with it.
engine::ParticleSystem& CoinBurst(engine::Transform& parent) {
  RectTransform& rect = kit::Box(parent, "getRewardFX", kRight, {-120, 0}, {10, 10});
  auto& fx = rect.gameObject().AddComponent<engine::ParticleSystem>();
  rect.gameObject().AddComponent<engine::UIParticleSystem>();
  fx.main.loop = false;
  fx.main.duration = 0.2f;
  fx.main.startLifetime = 0.6f;
  fx.main.startSpeed = 420;
  fx.main.startSize = 20;
  fx.main.startColor = kGold;
  fx.main.maxParticles = 40;
  fx.emission.rateOverTime.constant = 200;
  // Left inactive, so building a row shows no burst; whoever holds the returned effect has to
  // activate its object first.
  rect.gameObject().SetActive(false);
  return fx;
}

// A full screen with a title and a back button over a scrolling column of rows; returns the column.
// A dialog's card hides what lies under it, so its labels read against the card alone.
Color Opaque(Color color) { return {color.r, color.g, color.b, 1.0f}; }

// The back button is handed out through the reference parameter, so the screen component must
// exist before this call. Title and button end above the list's top edge at 260 units. The button
// ends 240 units from the left edge and the title starts 210 left of the centre, so they stay
// apart on a canvas at least 900 units wide.
RectTransform& ListScreen(RectTransform& root, const std::string& title, engine::Ref<engine::Button>& back,
                          const kit::Palette& palette) {
  // Made first, so the title, the button and the list are drawn over it.
  kit::Gradient(kit::Fill(root, "Background"), palette.backgroundBottom, palette.backgroundTop);
  // Clear of the back button on its left, so a long title never runs under it.
  engine::Text& heading = kit::Label(kit::Box(root, "Title", kTop, {110, -130}, {640, 120}), title, 72, palette.text,
                                     TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  kit::Readable(heading);
  back = &kit::TextButton(root, "backButton", "Back", kTopLeft, {140, -130}, {200, 96}, palette);
  RectTransform& list = kit::Fill(root, "List");
  // Lowers the top edge of the stretched list by 260 units, which keeps scrolled rows out of the
  // title bar.
  list.SetOffsetMax({0, -260});
  // The mask needs a graphic on its own object to take its shape from. This one is fully
  // transparent because it is there for its area, not for its looks.
  list.gameObject().AddComponent<engine::UIImage>().color = Color{0, 0, 0, 0};
  list.gameObject().AddComponent<engine::Mask>().showMaskGraphic = false;
  RectTransform& column = engine::CreateUIObject("container", &list);
  // Anchored across the top edge with the pivot at the top, the column takes the list's width and
  // grows downwards as rows are added.
  column.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  column.SetPivot({0.5f, 1.0f});
  column.SetSizeDelta({0, 0});
  auto& layout = column.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.spacing = 24;
  layout.childAlignment = TextAnchor::UpperCenter;
  // The column starts with a height of zero. Fitting it to its rows gives the ScrollRect a content
  // height to scroll through.
  layout.fitHeightToContent = true;
  auto& view = list.gameObject().AddComponent<engine::ScrollRect>();
  view.content = &column;
  view.horizontal = false;
  return column;
}

// Nothing is built here: the returned callable creates a fresh, parentless row per call and fills
// the display's fields. The palette is captured by reference and so must outlive the template.
engine::Template<UI::Achievement::AchieveDisplay> AchieveRow(const kit::Palette& palette) {
  return [&palette]() -> UI::Achievement::AchieveDisplay& {
    RectTransform& root = engine::CreateUIObject("Achieve Row");
    root.SetSizeDelta(kListRow);
    auto& row = root.gameObject().AddComponent<UI::Achievement::AchieveDisplay>();
    RectTransform& body = kit::Fill(root, "Body");
    engine::UIImage& back = kit::Panel(body, palette.panel, 40);
    // Keep this after Panel, which sets the sprite copied on the next line. A completed row
    // therefore keeps the same rounded shape and changes in colour alone.
    row.backStatusImage = &back;
    row.completeSprite = back.sprite;
    // Darkens the accent and keeps alpha at 1. A green of 0xd5 is 0.84 and becomes about 0.46.
    row.completeColor = palette.accent * Color{0.55f, 0.55f, 0.55f, 1.0f};
    // The button sits on the root, which has no graphic of its own. Presses land on the sliding
    // panel and rise to the button, so the pressable area moves with the body.
    row.rewardButton = &root.gameObject().AddComponent<engine::Button>();
    row.rewardButton->targetGraphic = &back;
    // Covers 40 to 640 of the row's 960 units, while the coin plate covers 710 to 930. Widening
    // either one eats into the 70 units between them.
    row.descriptionText = &kit::ScrollingLabel(body, "descriptionText", kLeft, {340, 0}, {600, 70}, 44, palette.text);
    RectTransform& coin = kit::Box(body, "coinGO", kRight, {-140, 0}, {220, 90});
    // Lets a press on the plate fall through to the row's panel.
    kit::Panel(coin, palette.backgroundBottom, 45).raycastTarget = false;
    kit::Circle(coin, "Coin", kLeft, {44, 0}, 54, kGold);
    row.coinText = &kit::Label(kit::Box(coin, "coinText", kLeft, {135, 0}, {130, 70}), "0", 44, palette.text,
                               TextAnchor::MiddleLeft, engine::FontStyle::Bold);
    row.coinGO = &coin.gameObject();
    row.getRewardFX = &CoinBurst(body);
    auto& slide = SlideIn(body);
    // Makes a show group and a hide group around the same slide tween and stores each in its own
    // field. The member pointers in the pairs let one loop body serve both.
    for (auto [field, kind] : {std::pair{&row.tweenShowAnimate, Vel_Package::GroupTween::Show},
                               std::pair{&row.tweenHideAnimate, Vel_Package::GroupTween::Hide}}) {
      auto& group = body.gameObject().AddComponent<Vel_Package::VelTweenControl>();
      group.groupTween = kind;
      group.Reset();
      // With both flags off, the groups leave the body's active state alone before showing and
      // after hiding.
      group.enableBeforeForward = false;
      group.disableAfterReverse = false;
      group.listTween = std::vector<engine::Ref<Vel_Package::VelTween>>{&slide};
      *field = &group;
    }
    return row;
  };
}

// Follows the pattern of AchieveRow, with the same lifetime rule for the palette. The slide is
// stored directly in tweenAnimate, with no show and hide groups around it.
engine::Template<UI::Reward::RewardDisplay> RewardRow(const kit::Palette& palette) {
  return [&palette]() -> UI::Reward::RewardDisplay& {
    RectTransform& root = engine::CreateUIObject("Reward Row");
    root.SetSizeDelta(kListRow);
    auto& row = root.gameObject().AddComponent<UI::Reward::RewardDisplay>();
    RectTransform& body = kit::Fill(root, "Body");
    engine::UIImage& back = kit::Panel(body, palette.panel, 40);
    row.rewardButton = &root.gameObject().AddComponent<engine::Button>();
    row.rewardButton->targetGraphic = &back;
    row.coinGiftType = &kit::Circle(body, "coinGiftType", kLeft, {80, 0}, 80, kGold).gameObject();
    // Covers 140 to 700, between the gold circle ending at 120 and the amount plate starting at
    // 710.
    row.descriptionText = &kit::ScrollingLabel(body, "descriptionText", kLeft, {420, 0}, {560, 70}, 44, palette.text);
    RectTransform& amount = kit::Box(body, "coinIconObject", kRight, {-140, 0}, {220, 90});
    kit::Panel(amount, palette.accent, 45).raycastTarget = false;
    row.coinBuyText = &kit::Label(kit::Fill(amount, "coinBuyText"), "0", 46, palette.accentText,
                                  TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    row.coinIconObject = &amount.gameObject();
    // Centred on the same spot as the amount plate, and both are active when built, so a row has
    // to switch one of them off to be legible.
    RectTransform& advert = kit::Box(body, "adsIconObject", kRight, {-140, 0}, {120, 70});
    kit::Label(advert, "AD", 40, palette.text, TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    row.adsIconObject = &advert.gameObject();
    row.getRewardFX = &CoinBurst(body);
    row.tweenAnimate = &SlideIn(body);
    return row;
  };
}

// One switch of the settings: a track that fills with the accent colour and a knob that slides.
UI::Setting::ButtonSetting& Switch(engine::Transform& panel, const std::string& field, const std::string& label,
                                   float y, const kit::Palette& palette) {
  // On the 880 wide settings card the caption covers 60 to 500 and the track 620 to 800.
  kit::Label(kit::Box(panel, field + " Label", kLeft, {280, y}, {440, 90}), label, 54, palette.text,
             TextAnchor::MiddleLeft);
  RectTransform& track = kit::Box(panel, field, kRight, {-170, y}, {180, 84});
  engine::UIImage& trackImage = kit::Panel(track, palette.backgroundBottom, 42);
  auto& setting = track.gameObject().AddComponent<UI::Setting::ButtonSetting>();
  setting.thisButton = &track.gameObject().AddComponent<engine::Button>();
  setting.thisButton->targetGraphic = &trackImage;
  // Radius 0 skips the sliced rounded sprite, since the image type is set to Filled right after.
  // The fill amount is not set here; it belongs to the setting's state.
  engine::UIImage& filler = kit::Panel(kit::Fill(track, "fillerImage"), palette.accent, 0);
  filler.type = engine::UIImage::Type::Filled;
  filler.fillMethod = engine::UIImage::FillMethod::Horizontal;
  // Presses must reach the track's image below, which is the button's target. The knob lets them
  // through as well.
  filler.raycastTarget = false;
  setting.fillerImage = &filler;
  // At -48 the knob of 70 covers -83 to -13 on a track reaching from -90 to 90. That leaves 7
  // units at the end, the same as above and below it in the height of 84. At +48 the picture is
  // mirrored.
  engine::UIImage& knob = kit::Circle(track, "dot", kCentre, {-48, 0}, 70, Color::White());
  setting.dot = knob.rectTransform();
  auto& slide = knob.gameObject().AddComponent<Vel_Package::VelTweenPosition>();
  slide.Reset();
  // Must equal the position the knob is built at, or it would jump when the tween starts.
  slide.from = {-48, 0};
  slide.to = {48, 0};
  slide.duration = 0.15f;
  slide.easeForward = engine::tween::Ease::OutQuad;
  setting.tweenDotPosition = &slide;
  return setting;
}

}  // namespace

// The theme's panel colour has an alpha of 0.92, so Opaque raises it to 1 for this card. The three
// switches and the audio offset row sit 130 units apart, at 250, 120, -10 and -140; a further row
// needs the buttons below moved and the card made taller.
UI::Setting::UISetting& BuildSettingScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UISetting");
  // A veil over the screen below: it dims it and takes its presses.
  RectTransform& panel = kit::VeiledCard(root, "Panel", {0, 0}, {880, 1040}, Opaque(palette.panel));
  kit::Label(kit::Box(panel, "Title", kTop, {0, -110}, {700, 110}), "Settings", 80, palette.text,
             TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  auto& screen = root.gameObject().AddComponent<UI::Setting::UISetting>();
  screen.musicButton = &Switch(panel, "musicButton", "Music", 250, palette);
  screen.soundButton = &Switch(panel, "soundButton", "Sound effects", 120, palette);
  screen.vibrationButton = &Switch(panel, "vibrationButton", "Vibration", -10, palette);
  // The audio offset: its value, and the way to measure it.
  kit::Label(kit::Box(panel, "audioOffset Label", kLeft, {280, -140}, {440, 90}), "Audio offset", 54, palette.text,
             TextAnchor::MiddleLeft);
  // This box covers 390 to 550 and overlaps the caption's, which ends at 500. Left-aligned caption
  // and right-aligned value keep the words apart, so a longer caption could run into the number.
  screen.audioOffsetText = &kit::Label(kit::Box(panel, "audioOffsetText", kLeft, {470, -140}, {160, 90}), "0 ms", 46,
                                       palette.textDim, TextAnchor::MiddleRight);
  screen.calibrateButton =
      &kit::TextButton(panel, "calibrateButton", "Tune", kRight, {-170, -140}, {180, 90}, palette);
  screen.privacyButton =
      &kit::TextButton(panel, "privacyButton", "Privacy choices", kCentre, {0, -290}, {520, 96}, palette);
  screen.backButton = &kit::TextButton(panel, "backButton", "Back", kCentre, {0, -420}, {360, 104}, palette);
  kit::FadeInOut(screen, 0.2f);
  return screen;
}

// From the top down, the prompt, the pad, the result and the two buttons share a card 1400 high.
// Prompt and pad are just 15 units apart, so neither can grow without moving the other.
UI::Setting::UICalibration& BuildCalibrationScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UICalibration");
  RectTransform& panel = kit::VeiledCard(root, "Panel", {0, 0}, {940, 1400}, Opaque(palette.panel));
  kit::Label(kit::Box(panel, "Title", kTop, {0, -110}, {800, 110}), "Audio timing", 80, palette.text,
             TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  auto& screen = root.gameObject().AddComponent<UI::Setting::UICalibration>();
  screen.promptText = &kit::Label(kit::Box(panel, "promptText", kTop, {0, -260}, {840, 150}), "", 50, palette.text);
  // The pad takes the taps; its words let presses through to it.
  RectTransform& pad = kit::Box(panel, "tapPad", kCentre, {0, 110}, {760, 480});
  kit::Panel(pad, palette.backgroundBottom, 60);
  kit::Label(kit::Fill(pad, "Label"), "Tap here\nor press Space", 60, palette.textDim, TextAnchor::MiddleCenter,
             engine::FontStyle::Bold);
  // The pad has no Button component; the screen receives the plain object and has to detect taps
  // on it itself.
  screen.tapPad = &pad.gameObject();
  screen.resultText = &kit::Label(kit::Box(panel, "resultText", kCentre, {0, -290}, {840, 200}), "", 46, palette.text);
  screen.cancelButton = &kit::TextButton(panel, "cancelButton", "Cancel", kCentre, {-200, -560}, {340, 110}, palette);
  screen.saveButton = &kit::TextButton(panel, "saveButton", "Save", kCentre, {200, -560}, {340, 110}, palette);
  kit::FadeInOut(screen, 0.2f);
  return screen;
}

// Two buttons of 320 centred at -190 and 190 leave a gap of 60 between them. The fade is shorter
// than the 0.2 s of the settings card.
UI::Home::UIQuit& BuildQuitScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIQuit");
  RectTransform& panel = kit::VeiledCard(root, "Panel", {0, 0}, {820, 480}, Opaque(palette.panel));
  kit::Label(kit::Box(panel, "Title", kTop, {0, -130}, {700, 110}), "Quit pulsehop?", 72, palette.text,
             TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  auto& screen = root.gameObject().AddComponent<UI::Home::UIQuit>();
  screen.stayButton = &kit::TextButton(panel, "stayButton", "Stay", kCentre, {-190, -90}, {320, 110}, palette);
  screen.quitButton = &kit::TextButton(panel, "quitButton", "Quit", kCentre, {190, -90}, {320, 110}, palette);
  kit::FadeInOut(screen, 0.15f);
  return screen;
}

// Creates the frame and an empty column. The component gets the column and the row template, and
// rows appear when it invokes the template and places them there.
UI::Achievement::UIAchievement& BuildAchievementScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIAchievement");
  auto& screen = root.gameObject().AddComponent<UI::Achievement::UIAchievement>();
  screen.container = &ListScreen(root, "Achievements", screen.backButton, palette);
  screen.achieveTemplate = AchieveRow(palette);
  kit::FadeInOut(screen);
  return screen;
}

// Same order as the achievements screen: the component first, because ListScreen writes into its
// backButton, then the template, then the fade.
UI::Reward::UIReward& BuildRewardScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIReward");
  auto& screen = root.gameObject().AddComponent<UI::Reward::UIReward>();
  screen.container = &ListScreen(root, "Rewards", screen.backButton, palette);
  screen.rewardTemplate = RewardRow(palette);
  kit::FadeInOut(screen);
  return screen;
}

}  // namespace Ryzo::Scripts::Scenes
