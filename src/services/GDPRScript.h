#pragma once
// The consent step at start: brings the consent information up to date, shows the form when the package
// says one is required, and only then starts the adverts. A failure is logged and the adverts start all
// the same.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/ConsentPlatform.h"

namespace Ryzo::Scripts::Services {

class GDPRScript : public engine::Component {
 public:
  engine::Ref<ConsentPlatform> consent;
  ConsentRequestParameters requestParameters;
  bool ShowGDPRPopupDone = false;

  void CallGDPR();
  void OnConsentInfoUpdated(const std::optional<FormError>& error);
  void InitADS();

 private:
  void InitADSNextFrame();
  engine::Routine InitADSAfterFrame();
};

}  // namespace Ryzo::Scripts::Services
