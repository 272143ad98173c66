/*
 * Holds the process-wide notice events and names the values they carry. Each accessor owns a
 * static built on its first call, so every caller shares one event and the start-up order of other
 * statics does not matter.
 */
#include "services/ServiceNotices.h"

namespace Ryzo::Scripts::Services {

engine::UIEvent<std::string_view>& AdRequested() {
  static engine::UIEvent<std::string_view> event;
  return event;
}

engine::UIEvent<std::string_view>& AdShown() {
  static engine::UIEvent<std::string_view> event;
  return event;
}

engine::UIEvent<std::string_view, bool>& AdResult() {
  static engine::UIEvent<std::string_view, bool> event;
  return event;
}

engine::UIEvent<std::string_view>& AnalyticsLogged() {
  static engine::UIEvent<std::string_view> event;
  return event;
}

engine::UIEvent<std::string_view>& ConsentFinished() {
  static engine::UIEvent<std::string_view> event;
  return event;
}

std::string_view FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app_open";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Banner:
      // Banner falls through to the last return, which also names a value outside the enum.
      break;
  }
  return "banner";
}

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Accepted:
      return "accepted";
    case ConsentStatus::Declined:
      return "declined";
    // A form still unanswered is reported just like an unknown status.
    case ConsentStatus::Required:
    case ConsentStatus::Unknown:
      break;
  }
  return "unknown";
}

}  // namespace Ryzo::Scripts::Services
