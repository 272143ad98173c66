/*
 * Chooses which colour variant a tile shows and keeps it in _currentTile, which later switches and
 * the landed look act on. Set-up calls switch at once, PhaseStart shows the map's colour as the
 * tile comes into view, and ChangeColor fades across. Each looks the new variant up first, so an
 * unknown id leaves the present one alone.
 */
#include "gameplay/arena/tile/TileGround.h"

#include "engine/core/Log.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

Tile::TileHop* TileGround::TileHop() const { return _tileHop.Get(); }

TileColor* TileGround::Find(int colorID) const {
  for (const auto& variant : tileColors)
    if (TileColor* color = variant.Get(); color && color->colorID == colorID) return color;
  engine::Debug::LogError("Tile has no variant for the colour id.");
  return nullptr;
}

void TileGround::Initialize() {
  _tileHop = GetComponentInParent<Tile::TileHop>(true);
  for (const auto& variant : tileColors)
    if (TileColor* color = variant.Get()) color->Initialize();
}

// Hides no other variant, so it relies on Initialize having hidden them all.
void TileGround::InitStartColor(int colorID) {
  TileColor* color = Find(colorID);
  if (!color) return;
  color->ShowColorFirstSetup();
  _currentTile = color;
}

void TileGround::PhaseStart(bool isStartTile) {
  Tile::TileHop* tile = _tileHop.Get();
  if (!tile || tile->IsTileColorChange()) return;
  TileColor* color = Find(tile->ColorID());
  if (!color) return;
  // The variant shown during set-up may differ from the map's colour by now, so all go off before
  // the chosen one comes on.
  for (const auto& variant : tileColors)
    if (TileColor* other = variant.Get()) other->gameObject().SetActive(false);
  if (isStartTile) {
    color->ShowTileColor();
  } else {
    Main::HopController* controller = tile->HopController();
    color->ShowTileColor(controller ? controller->ConfigFields().showColorTileDuration : 0.0f);
  }
  _currentTile = color;
}

void TileGround::ChangeColor(int newColorID) {
  TileColor* next = Find(newColorID);
  if (!next) return;
  Tile::TileHop* tile = _tileHop.Get();
  Main::HopController* controller = tile ? tile->HopController() : nullptr;
  const float duration = controller ? controller->ConfigFields().showColorTileDuration : 0.0f;
  // Hide comes before show for the case where both are the same variant: the show then ends the
  // hide and fades it back in. The other way round it would end up hidden.
  if (TileColor* current = _currentTile.Get()) current->HideTileColor(duration);
  next->ShowTileColor(duration);
  _currentTile = next;
}

void TileGround::ChangeColorFirstSetup(int newColorID) {
  TileColor* next = Find(newColorID);
  if (!next) return;
  if (TileColor* current = _currentTile.Get()) current->HideColorFirstSetup();
  next->ShowColorFirstSetup();
  _currentTile = next;
}

void TileGround::Restore() {
  for (const auto& variant : tileColors)
    if (TileColor* color = variant.Get()) color->Restore();
  // With no variant in use, ChangeTypeColor does nothing until a colour is picked again.
  _currentTile.Reset();
}

void TileGround::ChangeTypeColor() {
  if (TileColor* current = _currentTile.Get()) current->ChangeTypeColor();
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
