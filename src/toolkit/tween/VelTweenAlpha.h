#pragma once
// VelTweenAlpha: fades the target, through its canvas group (the whole subtree) when isCanvasGroup, else
// through its graphic's alpha, whose red, green and blue stay.
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "toolkit/tween/VelTweenValue.h"

namespace Vel_Package {

class VelTweenAlpha : public VelTweenValue<float> {
 public:
  VelTweenAlpha() : VelTweenValue(0.0f, 0.0f) {}

  bool isCanvasGroup = false;
  engine::Ref<engine::Graphic> graphic;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // Authoring: the target's canvas group, else its graphic, else a new canvas group on it.
  void LoadInReset() override;
  // Fills whichever of canvasGroup and graphic isCanvasGroup asks for from the target.
  void LoadInAwake() override;

 protected:
  float Read(Where where) const override;
  void Write(Where where, float value) override;

 private:
  engine::CanvasGroup* GroupAt(Where where) const;
  engine::Graphic* GraphicAt(Where where) const;
};

}  // namespace Vel_Package
