#pragma once
// Scrolls its renderer's texture with the run clock, so the floor or sky moves exactly as the run does
// and stands still while the clock does (Ready, after a fall, music paused).
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Map {

class MovingTexture : public Main::HopChild {
 public:
  float scrollY = -0.05f;  // texture heights per run-time second

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> _renderer;
};

}  // namespace Ryzo::Scripts::Gameplay::Map
