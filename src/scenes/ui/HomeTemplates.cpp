/*
 * Builds the home screen's object tree in code and wires the parts to the components that use
 * them. BuildHomeScreen makes three areas, background, bottom and top, and passes each to a helper
 * that fills the area's component with pointers to what it creates. kPages drives the tabs, the
 * pages and the backgrounds, so one index means the same music kind in all three lists. Song rows
 * are not made during the build: each page keeps a template, a function that builds one row when
 * called.
 */
#include "scenes/ui/HomeTemplates.h"

#include <array>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleArt.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIParticleSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/ui/UIKit.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenPosition.h"
#include "toolkit/tween/VelTweenRotation.h"
#include "toolkit/tween/VelTweenScale.h"
#include "ui/home/KindButton.h"
#include "ui/home/KindScroll.h"
#include "ui/home/SongHome.h"
#include "ui/home/SongHomeAnimatedObject.h"
#include "ui/home/SongVerticalScroller.h"

namespace Ryzo::Scripts::Scenes {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
using glm::vec2;
namespace kit = UIKit;
namespace Home = UI::Home;

using namespace kit::Anchors;

// Layout units of the 1080 x 1920 reference screen.
constexpr float kTopBarHeight = 330;
// Distance from the top of the area down to the middle of the tabs. They are 96 high, so they span
// 342 to 438, between the top bar's end at 330 and the pages' start at 460; move the three values
// together.
constexpr float kTabsY = -390;
constexpr float kPagesTop = 460;
constexpr vec2 kSelectedRow{980, 300};
constexpr vec2 kOtherRow{900, 170};
constexpr float kRowGap = 22;

struct PageLook {
  Home::ScrollMusicKind kind;
  const char* tab;
  Color tint;  // the page's background, over the theme's
};
// The order is the page order: the position here becomes a tab's indexPage and the position of its
// page and background in their lists.
const std::array<PageLook, 4> kPages{{
    {Home::ScrollMusicKind::All, "All", {1.0f, 1.0f, 1.0f, 1.0f}},
    {Home::ScrollMusicKind::Pop, "Pop", {1.0f, 0.62f, 0.8f, 1.0f}},
    {Home::ScrollMusicKind::Edm, "EDM", {0.55f, 0.8f, 1.0f, 1.0f}},
    {Home::ScrollMusicKind::More, "More", {1.0f, 0.82f, 0.5f, 1.0f}},
}};

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Keeps a's alpha, so a tint's own alpha has no effect. A white tint changes nothing, which is how
// the All page shows the plain theme colours.
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a}; }

// A record: a dark disc with grooves and a label; the spinning one has a bright mark so its turn shows.
engine::SceneObject& Disc(engine::Transform& parent, const std::string& name, vec2 anchor, vec2 position, float size,
                          Color label, bool spinning) {
  engine::UIImage& body = kit::Circle(parent, name, anchor, position, size, {0.06f, 0.06f, 0.08f, 1.0f});
  engine::Transform& disc = body.transform();
  // Inner repeats the body's colour over Groove, which leaves Groove showing as a ring between
  // 0.62 and 0.78 of the size. The circles are children of the body, so turning the body turns the
  // whole record.
  kit::Circle(disc, "Groove", kCentre, {0, 0}, size * 0.78f, {0.16f, 0.16f, 0.2f, 1.0f});
  kit::Circle(disc, "Inner", kCentre, {0, 0}, size * 0.62f, {0.06f, 0.06f, 0.08f, 1.0f});
  kit::Circle(disc, "Label", kCentre, {0, 0}, size * 0.36f, label);
  if (spinning) kit::Circle(disc, "Mark", kCentre, {0, size * 0.3f}, size * 0.1f, {1, 1, 1, 0.9f});
  return body.gameObject();
}

// Each loop adds another quarter turn to the last instead of jumping back to 0, and linear easing
// keeps the speed even across the joins. At 0.6 seconds a quarter, a full turn takes 2.4 seconds.
Vel_Package::VelTweenRotation& Spin(engine::SceneObject& disc, float secondsPerQuarter) {
  auto& spin = disc.AddComponent<Vel_Package::VelTweenRotation>();
  spin.Reset();
  spin.from = {0, 0, 0};
  spin.to = {0, 0, -90};
  spin.duration = secondsPerQuarter;
  spin.easeForward = engine::tween::Ease::Linear;
  spin.styleForward = Vel_Package::Style::Loop;
  spin.loopStyle = engine::tween::LoopType::Incremental;
  return spin;
}

// One look of a row (selected or not): its panel, disc pair and three label pairs at the given indices.
engine::SceneObject& RowLook(Home::SongHome& row, engine::Transform& visuals, const char* name, vec2 size, bool selected,
                             std::array<int, 3> labels, const kit::Palette& palette) {
  // Runs twice for a row, Unselected first, so entry 0 of the disc lists is the unselected look
  // and entry 1 the selected one. The text lists are written by index instead: {2, 3, 5} and {0,
  // 1, 4} fill slots 0 to 5 once each, so the six places must exist beforehand and the sets must
  // not overlap.
  RectTransform& look = kit::Fill(visuals, name);
  kit::Panel(look, selected ? Mix(palette.panel, palette.accent, 0.15f) : palette.panel, selected ? 48 : 36)
      .raycastTarget = false;
  if (selected) kit::Panel(kit::Box(look, "Edge", kLeft, {8, 0}, {12, size.y - 60}), palette.accent, 6).raycastTarget = false;
  const float discSize = size.y * 0.72f;
  const vec2 discAt{size.y * 0.55f, 0};
  row.stopDiscs.emplace_back(&Disc(look, "Disc", kLeft, discAt, discSize, palette.accent, false));
  engine::SceneObject& spinning = Disc(look, "Disc Playing", kLeft, discAt, discSize, palette.accent, true);
  row.playDiscs.emplace_back(&spinning);
  row.playDiscAnims.emplace_back(&Spin(spinning, 0.6f));

  const float textX = size.y * 1.05f;
  // The 300 kept free on the selected row is room for its buttons: PLAY reaches 265 in from the
  // right edge. That leaves 980 - 315 - 300 = 365 for the text; the unselected row has 900 - 178.5
  // - 60 = 661.5.
  const float textWidth = size.x - textX - (selected ? 300 : 60);
  const float titleSize = selected ? 64 : 50;
  // A title pair: the song's name and, under it, its author, masked to the width they are given.
  auto pair = [&](int index, vec2 centre, float width, float fontSize, Color title, Color author,
                  engine::FontStyle style) {
    row.songTexts[static_cast<std::size_t>(index)] =
        &kit::ScrollingLabel(look, "Song " + std::to_string(index), kLeft, centre, {width, fontSize * 1.4f}, fontSize,
                             title, style);
    row.authorTexts[static_cast<std::size_t>(index)] =
        &kit::ScrollingLabel(look, "Author " + std::to_string(index), kLeft, centre - vec2{0, fontSize * 1.1f},
                             {width, fontSize}, fontSize * 0.62f, author);
  };
  const vec2 titleAt{textX + textWidth * 0.5f, selected ? 40.0f : 22.0f};
  // Faint enough that the title's letters, lying mostly over it, still read on the selected row's panel.
  const Color echo{palette.accent.r, palette.accent.g, palette.accent.b, 0.25f};
  // The echo and the small print have no author to show, but pair makes an author label for every
  // index, so theirs is invisible.
  const Color none{0, 0, 0, 0};
  // A soft coloured echo under the title, the title itself, and the small print on the record's label.
  pair(labels[1], titleAt + vec2{3, -3}, textWidth, titleSize, echo, none, engine::FontStyle::Bold);
  pair(labels[0], titleAt, textWidth, titleSize, palette.text, palette.textDim, engine::FontStyle::Bold);
  // The print is added to the look and not to the disc, so it stays level while the disc turns.
  // Its width of 0.3 of the disc fits inside the label circle of 0.36.
  pair(labels[2], discAt + vec2{0, discSize * 0.04f}, discSize * 0.3f, discSize * 0.07f, palette.accentText, none,
       engine::FontStyle::Bold);
  return look.gameObject();
}

// The returned function keeps a reference to the palette and may be called after BuildHomeScreen
// has returned, so the palette must outlive the pages. Each call makes a new row with no parent;
// the caller has to place it.
engine::Template<Home::SongHome> SongRowTemplate(const kit::Palette& palette) {
  return [&palette]() -> Home::SongHome& {
    RectTransform& root = engine::CreateUIObject("Song Row");
    root.SetSizeDelta(kOtherRow);
    auto& row = root.gameObject().AddComponent<Home::SongHome>();
    RectTransform& visuals = kit::Fill(root, "Visuals");
    // The tween moves Visuals and not the root, which leaves the root's position to the list's
    // layout group. The row slides in from 700 units to the right.
    auto& entry = visuals.gameObject().AddComponent<Vel_Package::VelTweenPosition>();
    entry.Reset();
    entry.from = {700, 0};
    entry.to = {0, 0};
    entry.duration = 0.35f;
    entry.easeForward = engine::tween::Ease::OutCubic;
    entry.delayWhen = Vel_Package::DelayWhen::Both;
    auto& animated = visuals.gameObject().AddComponent<Home::SongHomeAnimatedObject>();
    animated.tweenAnim = &entry;
    row.animatedObject = &animated;

    row.noneSelectedFullSongObject =
        &RowLook(row, visuals, "Unselected", kOtherRow, false, {2, 3, 5}, palette);
    engine::SceneObject& selected = RowLook(row, visuals, "Selected", kSelectedRow, true, {0, 1, 4}, palette);
    row.selectedFullSongObject = &selected;
    engine::Transform& look = selected.transform();
    row.playButton = &kit::TextButton(look, "playButton", "PLAY", kRight, {-150, -50}, {230, 96}, palette);
    engine::Button& preview = kit::TextButton(look, "previewButton", "\u266B", kRight, {-150, 62}, {96, 96}, palette);
    row.previewButton = &preview;

    // Covers an unselected row: a tap selects it.
    RectTransform& cover = kit::Fill(visuals, "selectSongButton");
    // The invisible image gives the button an area to press. It sits beside the two looks and is
    // added after them, so it lies over both.
    cover.gameObject().AddComponent<engine::UIImage>().color = Color{0, 0, 0, 0};
    row.selectSongButton = &cover.gameObject().AddComponent<engine::Button>();
    engine::Text& mark = kit::Label(kit::Box(visuals, "downloadMark", kTopRight, {-44, -40}, {60, 60}), "\u2B07", 40,
                                    palette.textDim);
    row.downloadMark = &mark.gameObject();
    return row;
  };
}

void BuildTopBar(Home::UIHomeTop& top, RectTransform& bar, const kit::Palette& palette) {
  // Coins.
  RectTransform& coins = kit::Box(bar, "Coins", kTopLeft, {190, -110}, {300, 96});
  kit::Panel(coins, palette.panel, 48).raycastTarget = false;
  kit::Circle(coins, "Coin", kLeft, {52, 0}, 62, {1.0f, 0.8f, 0.25f, 1.0f});
  top.playerCoins = &kit::Label(kit::Box(coins, "playerCoins", kLeft, {190, 0}, {190, 80}), "0", 52, palette.text,
                                TextAnchor::MiddleLeft, engine::FontStyle::Bold);
  auto& pulse = coins.gameObject().AddComponent<Vel_Package::VelTweenScale>();
  pulse.Reset();
  pulse.from = {1, 1, 1};
  pulse.to = {1.15f, 1.15f, 1};
  pulse.duration = 0.15f;
  pulse.styleForward = Vel_Package::Style::LoopWithCount;
  pulse.loopCount = 1;
  top.playerCoinTween = &pulse;

  // The record of the song in preview, with the next run's theme on its label.
  engine::SceneObject& record = Disc(bar, "Record", kTop, {-60, -120}, 160, palette.panel, true);
  top.tweenDiscPlay = &Spin(record, 0.5f);
  // The map number picks the palette and is also stored as mapTypeID. The labels are stacked at
  // the record's centre; at 62 across, each covers the record's own label of 160 * 0.36 = 57.6.
  for (int map = 1; map <= 3; ++map) {
    engine::UIImage& label =
        kit::Circle(record.transform(), "Map Disc " + std::to_string(map), kCentre, {0, 0}, 62, kit::PaletteOf(map).accent);
    auto& fade = label.gameObject().AddComponent<Vel_Package::VelTweenAlpha>();
    fade.Reset();
    fade.from = 0;
    fade.to = 1;
    fade.duration = 0.3f;
    fade.easeForward = engine::tween::Ease::OutQuad;
    // The object is switched on before it fades in and off once it has faded out, so a faded label
    // does not stay active.
    fade.enableBeforeForward = true;
    fade.disableAfterReverse = true;
    top.mapDiscs.push_back({.mapTypeID = map, .tweenDiscShowHide = &fade});
  }
  engine::Text& name = kit::Label(kit::Box(bar, "currentSongName", kTop, {-60, -250}, {640, 70}), "", 46, palette.text,
                                  TextAnchor::MiddleCenter, engine::FontStyle::Bold);
  kit::Readable(name);
  top.currentSongName = &name;

  // Round buttons on the right: achievements (with the badge), rewards, settings.
  auto round = [&](const char* field, const char* glyph, float x) -> engine::Button& {
    return kit::TextButton(bar, field, glyph, kTopRight, {x, -110}, {104, 104}, palette);
  };
  engine::Button& achieve = round("achieveButton", "\u2605", -400);
  top.achieveButton = &achieve;
  top.rewardButton = &round("rewardButton", "\u25C6", -270);
  top.settingButton = &round("settingButton", "\u2699", -140);
  engine::UIImage& badge = kit::Circle(achieve.transform(), "achieveNotice", kTopRight, {-8, -8}, 48,
                                       {0.9f, 0.2f, 0.25f, 1.0f});
  top.achieveNotice = &badge.gameObject();
  top.achieveNoticeNumber = &kit::Label(kit::Fill(badge.transform(), "achieveNoticeNumber"), "0", 30, Color::White(),
                                        TextAnchor::MiddleCenter, engine::FontStyle::Bold);
}

Home::KindScroll& BuildPage(engine::Transform& pages, const PageLook& look, const kit::Palette& palette) {
  RectTransform& page = engine::CreateUIObject(std::string("Page ") + look.tab, &pages);
  auto& scroll = page.gameObject().AddComponent<Home::KindScroll>();
  scroll.scrollMusicKind = look.kind;
  scroll.songHomeTemplate = SongRowTemplate(palette);

  RectTransform& list = kit::Fill(page, "List");
  list.gameObject().AddComponent<engine::UIImage>().color = Color{0, 0, 0, 0};  // takes the drags
  list.gameObject().AddComponent<engine::Mask>().showMaskGraphic = false;
  RectTransform& content = engine::CreateUIObject("Content", &list);
  // Stretched to the list's width and hung from its top edge, the content grows downwards as the
  // layout group sets its height.
  content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  content.SetPivot({0.5f, 1.0f});
  content.SetSizeDelta({0, 0});
  // The same 40 is in Center Element's position below, so in an unscrolled list the content starts
  // exactly at the selected slot's top edge. Change both together.
  content.SetAnchoredPosition({0, -40});
  auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout.spacing = kRowGap;
  layout.childAlignment = TextAnchor::UpperCenter;
  layout.fitHeightToContent = true;
  auto& view = list.gameObject().AddComponent<engine::ScrollRect>();
  view.content = &content;
  view.horizontal = false;
  // With limits, the content would stop when its last row met the bottom of the list, and the
  // lower rows could never reach the selected slot at the top.
  view.movementType = engine::ScrollRect::MovementType::Unrestricted;

  // The selected row rests at the top of the list, the others follow below it.
  RectTransform& centre = kit::Box(list, "Center Element", kTop, {0, -40 - kSelectedRow.y * 0.5f}, kSelectedRow);
  // The two boxes draw nothing; they carry the selected and unselected row sizes to the scroller.
  // This one is switched off but must not be destroyed, as the scroller keeps a pointer to it.
  RectTransform& other = kit::Box(list, "None Center Element", kTop, {0, 0}, kOtherRow);
  other.gameObject().SetActive(false);
  auto& scroller = list.gameObject().AddComponent<Home::SongVerticalScroller>();
  scroller.scrollRect = &view;
  scroller.layoutGroup = &layout;
  scroller.centerElement = &centre;
  scroller.noneCenterElement = &other;
  scroller.minScale = {0.86f, 0.86f};
  scroller.numberOfElementShowing = 7;
  scroller.timeMultiplier = 10;
  scroller.stopMomentumOnEnd = true;
  scroll.contentOfScroll = &content;
  scroll.verticalScroller = &scroller;
  (void)palette;
  return scroll;
}

void BuildBottom(Home::UIHomeBottom& bottom, RectTransform& area, const kit::Palette& palette) {
  // The tabs, one selected at a time.
  RectTransform& tabs = kit::Box(area, "Tabs", kTop, {0, kTabsY}, {980, 96});
  auto& group = tabs.gameObject().AddComponent<engine::ToggleGroup>();
  for (std::size_t i = 0; i < kPages.size(); ++i) {
    // Four tabs share the 980 units: a step of 245, the first centred at 122.5, the last at 857.5,
    // each 225 wide with gaps of 20. These numbers are fixed, so a fifth entry in kPages would
    // land at 1102.5, outside the strip.
    RectTransform& tab = kit::Box(tabs, std::string("Tab ") + kPages[i].tab, kLeft,
                                  {122.5f + 245.0f * static_cast<float>(i), 0}, {225, 86});
    engine::UIImage& off = kit::Panel(kit::Fill(tab, "Off"), palette.panel, 43);
    engine::UIImage& on = kit::Panel(kit::Fill(tab, "On"), palette.accent, 43);
    // Each look carries its own label, so the selected tab's reads dark on the accent.
    for (auto [panel, colour] : {std::pair{&off, palette.text}, std::pair{&on, palette.accentText}})
      kit::Label(kit::Fill(panel->transform(), "Label"), kPages[i].tab, 44, colour,
                 TextAnchor::MiddleCenter, engine::FontStyle::Bold);
    auto& toggle = tab.gameObject().AddComponent<engine::Toggle>();
    toggle.targetGraphic = &off;
    toggle.SetGroup(&group);
    auto& button = tab.gameObject().AddComponent<Home::KindButton>();
    button.Reset();
    // Matches the page's place in kindMusicScrolls, since both lists are filled from kPages in
    // order. Only the first tab is marked to start active.
    button.indexPage = static_cast<int>(i);
    button.setFirstActive = i == 0;
    button.noneSelectedImage = &off.gameObject();
    button.selectedImage = &on.gameObject();
    bottom.kindMusicButtons.emplace_back(&button);
  }

  // The pages, side by side in a paging view below the tabs.
  RectTransform& pagesArea = kit::Fill(area, "mainScroll");
  pagesArea.SetOffsetMax({0, -kPagesTop});
  pagesArea.gameObject().AddComponent<engine::UIImage>().color = Color{0, 0, 0, 0};
  pagesArea.gameObject().AddComponent<engine::Mask>().showMaskGraphic = false;
  RectTransform& pages = engine::CreateUIObject("Pages", &pagesArea);
  auto& pager = pagesArea.gameObject().AddComponent<engine::PageView>();
  pager.content = &pages;
  bottom.mainScroll = &pager;
  for (const PageLook& look : kPages) bottom.kindMusicScrolls.emplace_back(&BuildPage(pages, look, palette));
}

void BuildBackground(Home::UIHomeBackground& background, RectTransform& area, const kit::Palette& palette) {
  // The gradients lie on top of one another over the whole area, each with its own fade, so that
  // one can give way to another.
  for (const PageLook& look : kPages) {
    RectTransform& rect = kit::Fill(area, std::string("Background ") + look.tab);
    kit::Gradient(rect, Times(palette.backgroundBottom, look.tint), Times(palette.backgroundTop, look.tint));
    auto& fade = rect.gameObject().AddComponent<Vel_Package::VelTweenAlpha>();
    fade.Reset();
    fade.from = 0;
    fade.to = 1;
    fade.duration = 0.4f;
    fade.easeForward = engine::tween::Ease::OutQuad;
    fade.enableBeforeForward = true;
    fade.disableAfterReverse = true;
    background.backgroundTweens.emplace_back(&fade);
  }
  // Motes of light drifting up through the whole screen.
  RectTransform& motes = kit::Box(area, "backgroundParticle", {0.5f, 0.0f}, {0, -40}, {1080, 10});
  auto& fx = motes.gameObject().AddComponent<engine::ParticleSystem>();
  motes.gameObject().AddComponent<engine::UIParticleSystem>();
  // About 9 * 9 = 81 motes are alive at once, under the limit of 90. Rising straight, each climbs
  // 220 * 9 = 1980 units, from 40 below the bottom edge to just past the top of a 1920 screen.
  fx.main.loop = true;
  fx.main.startLifetime = 9;
  fx.main.startSpeed = 220;
  fx.main.startSize = 16;
  fx.main.startColor = Color{1, 1, 1, 0.35f};
  fx.main.maxParticles = 90;
  fx.emission.rateOverTime.constant = 9;
  auto& art = motes.gameObject().AddComponent<engine::ParticleArt>();
  art.spread = 140;
  art.fadeIn = 0.2f;
  art.fadeOut = 0.4f;
  background.backgroundParticle = &fx;
}

}  // namespace

// The order in which the three areas are made is their drawing order: the bottom area fills the
// whole screen, and the bar comes last to lie over it.
UI::Home::UIHome& BuildHomeScreen(engine::Transform& canvas, int theme) {
  const kit::Palette& palette = kit::PaletteOf(theme);
  RectTransform& root = kit::Fill(canvas, "UIHome");
  auto& home = root.gameObject().AddComponent<Home::UIHome>();

  RectTransform& backgroundArea = kit::Fill(root, "uiHomeBackground");
  auto& background = backgroundArea.gameObject().AddComponent<Home::UIHomeBackground>();
  BuildBackground(background, backgroundArea, palette);
  home.uiHomeBackground = &background;

  RectTransform& bottomArea = kit::Fill(root, "uiHomeBottom");
  auto& bottom = bottomArea.gameObject().AddComponent<Home::UIHomeBottom>();
  BuildBottom(bottom, bottomArea, palette);
  home.uiHomeBottom = &bottom;

  RectTransform& bar = kit::Box(root, "uiHomeTop", kTop, {0, -kTopBarHeight * 0.5f}, {1080, kTopBarHeight});
  // Box gave the bar a fixed width of 1080. Anchored to both sides, its width is the root's plus
  // the delta, so the delta must go back to 0 or the bar would be 1080 too wide.
  bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  bar.SetSizeDelta({0, kTopBarHeight});
  auto& top = bar.gameObject().AddComponent<Home::UIHomeTop>();
  BuildTopBar(top, bar, palette);
  home.uiHomeTop = &top;
  kit::FadeInOut(home);
  return home;
}

}  // namespace Ryzo::Scripts::Scenes
