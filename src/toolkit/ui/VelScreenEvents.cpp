/*
 * Each function owns one event, built on its first call and shared by every caller.
 */
#include "toolkit/ui/VelScreenEvents.h"

namespace Vel_Package {

engine::UIEvent<std::string_view>& ScreenShown() {
  static engine::UIEvent<std::string_view> event;
  return event;
}

engine::UIEvent<std::string_view>& ScreenHidden() {
  static engine::UIEvent<std::string_view> event;
  return event;
}

}  // namespace Vel_Package
