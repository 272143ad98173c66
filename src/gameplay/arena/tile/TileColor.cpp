/*
 * Shows, hides and fades one colour variant by switching its parts and driving the alpha of its
 * fade group. The first-setup calls leave alpha alone, while the ShowTileColor and HideTileColor
 * calls set it. Both fades share _fade, so a new one first finishes whatever is running.
 */
#include "gameplay/arena/tile/TileColor.h"

#include "engine/core/SceneObject.h"
#include "gameplay/map/ColorIdFromName.h"
#include "toolkit/fade/FadeTween.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

namespace {
void SetActive(const engine::Ref<engine::SpriteRenderer>& sprite, bool active) {
  if (engine::SpriteRenderer* s = sprite.Get()) s->gameObject().SetActive(active);
}
void SetActive(const engine::Ref<engine::ParticleSystem>& fx, bool active) {
  if (engine::ParticleSystem* p = fx.Get()) p->gameObject().SetActive(active);
}
}  // namespace

// Parts are found by child position, so reordering the children assigns the wrong parts. A missing
// child leaves its field as it was.
void TileColor::Reset() {
  colorID = Map::ColorIdFromName(gameObject().name());
  groupColor = GetComponent<Vel_Package::FadeGroup>();
  if (gameObject().childCount() == 0) return;
  engine::SceneObject& parts = gameObject().GetChild(0);
  if (parts.childCount() > 0) fxColor = parts.GetChild(0).GetComponent<engine::ParticleSystem>();
  if (parts.childCount() > 1) lightColor = parts.GetChild(1).GetComponent<engine::SpriteRenderer>();
  if (parts.childCount() > 2) darkColor = parts.GetChild(2).GetComponent<engine::SpriteRenderer>();
}

void TileColor::Initialize() {
  SetActive(fxColor, false);
  SetActive(lightColor, false);
  SetActive(darkColor, false);
  gameObject().SetActive(false);
}

void TileColor::ShowParts() {
  SetActive(lightColor, true);
  SetActive(fxColor, true);
  if (engine::ParticleSystem* fx = fxColor.Get()) fx->Play();
}

void TileColor::ShowColorFirstSetup() {
  gameObject().SetActive(true);
  ShowParts();
}

void TileColor::HideColorFirstSetup() {
  SetActive(lightColor, false);
  SetActive(fxColor, false);
  gameObject().SetActive(false);
}

void TileColor::ShowTileColor() {
  Vel_Package::CompleteAndClear(_fade);
  gameObject().SetActive(true);
  SetGroupAlpha(1);
  ShowParts();
}

void TileColor::ShowTileColor(float duration) {
  // Finished before the parts come on: the end step of a running HideTileColor switches the light
  // sprite and the glow off, which would undo ShowParts if it came later.
  Vel_Package::CompleteAndClear(_fade);
  gameObject().SetActive(true);
  SetGroupAlpha(0);
  ShowParts();
  _fade = Vel_Package::FadeTween(*this, 0, 1, duration, [this](float v) { SetGroupAlpha(v); });
}

void TileColor::HideTileColor(float duration) {
  Vel_Package::CompleteAndClear(_fade);
  SetGroupAlpha(1);
  // The parts stay on until the fade has run, or there would be nothing left to see fading.
  _fade = Vel_Package::FadeTween(*this, 1, 0, duration, [this](float v) { SetGroupAlpha(v); }, [this] {
    SetActive(lightColor, false);
    SetActive(fxColor, false);
    if (engine::ParticleSystem* fx = fxColor.Get()) fx->Stop();
  });
}

// Touches the sprites but not the alpha, so a tile landed on during its fade-in goes on fading in
// with the dark sprite.
void TileColor::ChangeTypeColor() {
  SetActive(darkColor, true);
  SetActive(lightColor, false);
}

void TileColor::Restore() {
  // Killed rather than completed, because the alpha is set outright below.
  _fade.Kill();
  if (engine::ParticleSystem* fx = fxColor.Get()) fx->Stop(false, true);
  SetGroupAlpha(1);
}

void TileColor::SetGroupAlpha(float alpha) {
  if (Vel_Package::FadeGroup* group = groupColor.Get()) group->AlphaChanged()(alpha);
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
