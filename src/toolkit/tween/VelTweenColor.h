/*
 * Supplies the colour-specific part of a value tween: finding the graphic, reading its colour and
 * writing it back.
 */
#pragma once
// VelTweenColor: tweens all four channels of the target's graphic colour.
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "toolkit/tween/VelTweenValue.h"

namespace Vel_Package {

class VelTweenColor : public VelTweenValue<engine::Color> {
 public:
  VelTweenColor() : VelTweenValue(engine::Color::Black(), engine::Color::White()) {}

  // Filled from mainTarget on reset, or on waking if still empty.
  engine::Ref<engine::Graphic> _graphic;

  void LoadInReset() override;
  void LoadInAwake() override;

 protected:
  engine::Color Read(Where where) const override;
  void Write(Where where, engine::Color value) override;

 private:
  engine::Graphic* GraphicAt(Where where) const;
};

}  // namespace Vel_Package
