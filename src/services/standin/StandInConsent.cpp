/*
 * Plays the consent flow with a local dialog and a stored answer. Status is worked out at each
 * call from the store and _infoUpdated, and decides whether LoadAndShowConsentFormIfRequired opens
 * the form. Refusals and scenario failures reach the caller through _queue, while an answer calls
 * _formDone straight from the dialog's listener.
 */
#include "services/standin/StandInConsent.h"

#include "engine/storage/PlayerPrefs.h"

namespace Ryzo::Scripts::Services {
namespace {

const FormError kInfoFailed{1, "Consent information could not be updated (stand-in scenario)"};
const FormError kFormFailed{2, "Consent form could not be loaded (stand-in scenario)"};
const FormError kFormShowing{3, "Consent form is already shown"};

engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Shared(); }

}  // namespace

void StandInConsent::Awake() {
  _dialog = &ConsentDialog::Create(transform());
  _dialog->onAnswer.AddListener(*this, [this](bool accepted) {
    Store().SetInt(kAnswerKey, accepted ? 1 : 0);
    // The answer is stored by now, so Status is up to date inside the callback. Moving _formDone
    // out first leaves the member free for a form opened by that callback.
    if (Completion done = std::move(_formDone)) done(std::nullopt);
  });
}

void StandInConsent::RequestConsentInfoUpdate(const ConsentRequestParameters&, Completion onDone) {
  _queue.Post(0.0f, [this, onDone = std::move(onDone)] {
    if (scenario.infoRequestFails) {
      onDone(kInfoFailed);
      return;
    }
    _infoUpdated = true;
    onDone(std::nullopt);
  });
}

void StandInConsent::LoadAndShowConsentFormIfRequired(Completion onDone) {
  // Unknown, the status before a successful information request, also completes without a form and
  // without an error.
  if (Status() != ConsentStatus::Required) {
    _queue.Post(0.0f, [onDone = std::move(onDone)] { onDone(std::nullopt); });
    return;
  }
  ShowForm(std::move(onDone));
}

void StandInConsent::ShowPrivacyOptionsForm(Completion onDone) {
  if (_dialog->IsShowing()) {
    _queue.Post(0.0f, [onDone = std::move(onDone)] { onDone(kFormShowing); });
    return;
  }
  ShowForm(std::move(onDone));
}

void StandInConsent::ShowForm(Completion onDone) {
  if (scenario.formFails) {
    _queue.Post(0.0f, [onDone = std::move(onDone)] { onDone(kFormFailed); });
    return;
  }
  _formDone = std::move(onDone);
  _dialog->Show();
}

ConsentStatus StandInConsent::Status() const {
  // A stored answer wins over _infoUpdated, so a returning player has a status before any request.
  if (Store().HasKey(kAnswerKey)) {
    return Store().GetInt(kAnswerKey, 0) == 1 ? ConsentStatus::Accepted : ConsentStatus::Declined;
  }
  return _infoUpdated ? ConsentStatus::Required : ConsentStatus::Unknown;
}

}  // namespace Ryzo::Scripts::Services
