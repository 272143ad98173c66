#pragma once
// A screen with no behaviour of its own: showing and hiding only run its templates. Stands in for a screen
// where only its place on the stack matters (samplers, benchmarks, test fixtures).
#include "toolkit/ui/VelBaseUI.h"

namespace Vel_Package {

class VelTemplateUI : public VelBaseUI {
 public:
  void Initialize() override {}
  void Show() override {
    CheckShowTemplate();
    ShowTemplate();
  }
  void Hide() override {
    CheckHideTemplate();
    HideTemplate();
  }
};

}  // namespace Vel_Package
