/*
 * Caches the parent UIHome, searching again on each call while none is held.
 */
#include "ui/home/UIHomeChild.h"

#include "ui/home/UIHome.h"

namespace Ryzo::Scripts::UI::Home {

UIHome* UIHomeChild::Main() {
  if (!_main) _main = GetComponentInParent<UIHome>(true);
  return _main.Get();
}

}  // namespace Ryzo::Scripts::UI::Home
