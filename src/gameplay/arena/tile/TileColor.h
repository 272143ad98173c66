#pragma once
// One colour variant of a tile: a light sprite (untouched), a dark sprite (landed), a glow effect and a
// fade group over all three. A tile carries one variant per colour set of its theme.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "toolkit/fade/FadeGroup.h"

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileColor : public engine::Component {
 public:
  int colorID = 0;
  engine::Ref<engine::SpriteRenderer> lightColor;
  engine::Ref<engine::SpriteRenderer> darkColor;
  engine::Ref<engine::ParticleSystem> fxColor;
  engine::Ref<Vel_Package::FadeGroup> groupColor;

  int ColorID() const { return colorID; }
  engine::SpriteRenderer* LightColor() const { return lightColor.Get(); }
  engine::SpriteRenderer* DarkColor() const { return darkColor.Get(); }
  engine::ParticleSystem* FXColor() const { return fxColor.Get(); }
  Vel_Package::FadeGroup* GroupColor() const { return groupColor.Get(); }

  // Authoring set-up: the id from the second word of the object's name ("Color 3"), the glow, light and
  // dark sprite from the first three children of the first child, the fade group on this object.
  void Reset();

  // Everything hidden, the variant included.
  void Initialize();
  // Shown before the tile is, without touching the group's alpha.
  void ShowColorFirstSetup();
  void HideColorFirstSetup();
  // Shown at once at full alpha.
  void ShowTileColor();
  // Faded in over seconds.
  void ShowTileColor(float duration);
  // Faded out over seconds; the light sprite and the glow go off at the end, the variant stays active.
  void HideTileColor(float duration);
  // The landed look: dark sprite on, light sprite off.
  void ChangeTypeColor();
  // As the template made it: no fade running, the group at full alpha, the glow's particles gone.
  void Restore();

 private:
  void SetGroupAlpha(float alpha);
  void ShowParts();

  engine::tween::Tween _fade;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
