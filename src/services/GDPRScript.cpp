/*
 * Runs the consent step as a chain of callbacks: information update, then the form if required,
 * then the adverts. While the component lives, every outcome, errors included, leads to
 * InitADSNextFrame. The callbacks hold a Ref instead of this, so one that arrives after the
 * component is gone does nothing.
 */
#include "services/GDPRScript.h"

#include "engine/core/Log.h"
#include "services/AdsBridge.h"
#include "services/ServiceNotices.h"

namespace Ryzo::Scripts::Services {

void GDPRScript::CallGDPR() {
  if (!consent) {
    engine::Debug::LogError("GDPRScript: no consent package");
    InitADSNextFrame();
    return;
  }
  consent->RequestConsentInfoUpdate(requestParameters, [self = engine::Ref<GDPRScript>(this)](const auto& error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void GDPRScript::OnConsentInfoUpdated(const std::optional<FormError>& error) {
  if (error) {
    engine::Debug::LogError(error->message);
    InitADSNextFrame();
    return;
  }
  consent->LoadAndShowConsentFormIfRequired([self = engine::Ref<GDPRScript>(this)](const auto& formError) {
    if (!self) return;
    if (formError) engine::Debug::LogError(formError->message);
    self->InitADSNextFrame();
  });
}

void GDPRScript::InitADSNextFrame() { StartCoroutine(InitADSAfterFrame()); }

engine::Routine GDPRScript::InitADSAfterFrame() {
  // Leaves the consent package's callback before listeners run and the adverts start.
  co_await engine::NextFrame{};
  InitADS();
}

void GDPRScript::InitADS() {
  ShowGDPRPopupDone = true;
  // Without a package the status sent is "unknown".
  ConsentFinished().Invoke(ConsentStatusName(consent ? consent->Status() : ConsentStatus::Unknown));
  AdsBridge* bridge = AdsBridge::instance();
  if (bridge && bridge->adsManager) bridge->adsManager->InitAdsSdk();
}

}  // namespace Ryzo::Scripts::Services
