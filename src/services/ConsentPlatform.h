#pragma once
// What the game asks of a consent-management package: bring the consent information up to date, then
// load and show the consent form when the package says one is required. Each completes through a callback
// on the main thread, carrying an error when the step failed.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Ryzo::Scripts::Services {

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

enum class ConsentStatus { Unknown, Required, Accepted, Declined };

class ConsentPlatform : public engine::Component {
 public:
  using Completion = std::function<void(const std::optional<FormError>&)>;

  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onDone) = 0;
  // Completes at once (a frame later) without a form when none is required.
  virtual void LoadAndShowConsentFormIfRequired(Completion onDone) = 0;
  // The form again for a player who has answered, to change the answer (the settings screen).
  virtual void ShowPrivacyOptionsForm(Completion onDone) = 0;
  // The player's standing answer, as the package knows it now.
  virtual ConsentStatus Status() const = 0;
};

}  // namespace Ryzo::Scripts::Services
