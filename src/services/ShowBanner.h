#pragma once
// The banner area: while enabled it probes the connection with a request moved on once per frame (never
// a blocking call on the main thread) and shows the black strip only when the probe got an answer.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/net/HttpRequest.h"
#include "services/BridgeInstance.h"

namespace Ryzo::Scripts::Services {

class ShowBanner : public BridgeInstance<ShowBanner> {
 public:
  engine::Ref<engine::SceneObject> panelBlack;
  // Setting: a public page that answers with a body when the device is online.
  std::string probeUrl = "https://www.example.com/";
  float probeTimeoutSeconds = 10.0f;

  void CheckMask(bool show);
  // True while the probe has not answered yet.
  bool IsProbing() const { return _probe != nullptr; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnProbeDone(bool connected);

  std::unique_ptr<engine::HttpRequest> _probe;
};

}  // namespace Ryzo::Scripts::Services
