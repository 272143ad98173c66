#pragma once
// Notices of what the services do, for whatever watches the game as a whole (the script driver's trace).
// They live for the process; listeners run in the order added, on the main thread.
//
//   AdRequested(format)            a screen or the resume asked to show an advert: "rewarded",
//                                  "interstitial" or "app_open" (also when none is ready)
//   AdShown(format)                an advert went on screen
//   AdResult(format, completed)    its outcome: a rewarded advert watched to the end (true) or not; an
//                                  app-open advert dismissed (true)
//   AnalyticsLogged(name)          an analytics event was sent
//   ConsentFinished(status)        the consent step ended: "accepted", "declined" or "unknown" (failed)
#include <string_view>

#include "engine/ui/UIEvent.h"
#include "services/AdPlatform.h"
#include "services/ConsentPlatform.h"

namespace Ryzo::Scripts::Services {

engine::UIEvent<std::string_view>& AdRequested();
engine::UIEvent<std::string_view>& AdShown();
engine::UIEvent<std::string_view, bool>& AdResult();
engine::UIEvent<std::string_view>& AnalyticsLogged();
engine::UIEvent<std::string_view>& ConsentFinished();

// The trace's names of a format and a consent status.
std::string_view FormatName(AdFormat format);
std::string_view ConsentStatusName(ConsentStatus status);

}  // namespace Ryzo::Scripts::Services
