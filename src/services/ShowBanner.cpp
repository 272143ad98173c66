/*
 * Probes the connection once per enable: OnEnable sends the request, Update polls it, and
 * OnProbeDone switches strip and banner together. Only a success with a non-empty body counts as
 * connected.
 */
#include "services/ShowBanner.h"

#include "services/AdsBridge.h"

namespace Ryzo::Scripts::Services {
namespace {

void HideBannerAds() {
  if (AdsBridge* bridge = AdsBridge::instance()) bridge->HideBannerAds();
}

}  // namespace

void ShowBanner::CheckMask(bool show) {
  if (panelBlack) panelBlack->SetActive(show);
}

void ShowBanner::OnEnable() {
  _probe = engine::HttpRequest::Get(probeUrl, {.maxBodyBytes = 1u << 20, .connectTimeoutSeconds = probeTimeoutSeconds});
  _probe->Send();
}

void ShowBanner::Update() {
  if (!_probe || !_probe->IsDone()) return;
  const bool connected = _probe->Result() == engine::HttpResult::Success && !_probe->Body().empty();
  // Dropped before acting on it, so one answer is handled once.
  _probe.reset();
  OnProbeDone(connected);
}

void ShowBanner::OnProbeDone(bool connected) {
  CheckMask(connected);
  if (connected) {
    if (AdsBridge* bridge = AdsBridge::instance()) bridge->ShowBannerAds();
  } else {
    HideBannerAds();
  }
}

// Abandons a running probe, so no late answer shows the banner.
void ShowBanner::OnDisable() { _probe.reset(); }

void ShowBanner::OnDestroy() {
  CheckMask(false);
  HideBannerAds();
}

}  // namespace Ryzo::Scripts::Services
