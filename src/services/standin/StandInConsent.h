#pragma once
// The consent package of desktops: the form is required until the player has answered once; the answer
// is kept in the preferences store, so later starts ask nothing. The scenario can make the information
// request or the form fail.
#include <string_view>

#include "engine/core/Ref.h"
#include "services/ConsentPlatform.h"
#include "services/standin/CallbackQueue.h"
#include "services/standin/ConsentDialog.h"
#include "services/standin/StandInScenario.h"

namespace Ryzo::Scripts::Services {

class StandInConsent : public ConsentPlatform {
 public:
  // 1 accepted, 0 declined; missing until the player answered.
  static constexpr std::string_view kAnswerKey = "Consent answer";

  ConsentScenario scenario;

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onDone) override;
  void LoadAndShowConsentFormIfRequired(Completion onDone) override;
  // Refused with an error while the form is already up.
  void ShowPrivacyOptionsForm(Completion onDone) override;
  ConsentStatus Status() const override;

  ConsentDialog* Dialog() const { return _dialog.Get(); }

 protected:
  void Awake() override;
  void Update() override { _queue.RunDue(); }

 private:
  // The form, unless the scenario fails it; onDone hears the answer.
  void ShowForm(Completion onDone);

  bool _infoUpdated = false;
  Completion _formDone;
  CallbackQueue _queue;
  engine::Ref<ConsentDialog> _dialog;
};

}  // namespace Ryzo::Scripts::Services
