#pragma once
// UIHomeChild: the base of the home screen's three parts; Main() is the UIHome above it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ryzo::Scripts::UI::Home {

class UIHome;

class UIHomeChild : public engine::Component {
 public:
  // The UIHome among the ancestors, looked up on first use and remembered.
  UIHome* Main();

 private:
  engine::Ref<UIHome> _main;
};

}  // namespace Ryzo::Scripts::UI::Home
