/*
 * Runs one transfer as a coroutine on a scene object of its own and turns its end into a single
 * report. DownloadAsset fills in the fields and starts it, the progress callback tracks movement,
 * and OnTransferEnd saves the result, reports it and leaves the teardown to CancelDownload. Once
 * _cancelled is set, neither a restart nor a second cancel does anything.
 */
#include "audio/ArchiveDownloader.h"

#include <cmath>

#include "audio/FuncContentArchive.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Ryzo::Scripts::Audio {

ArchiveDownloader* ArchiveDownloader::DownloadAsset(std::string url, std::string assetID, float lagTimeout) {
  engine::SceneObject& object = engine::SceneObject::Create(assetID + " downloading...");
  auto& downloader = object.AddComponent<ArchiveDownloader>();
  downloader.assetID = std::move(assetID);
  downloader.url = std::move(url);
  engine::DontDestroyOnLoad(object);
  downloader.StartDownload(lagTimeout);
  return &downloader;
}

void ArchiveDownloader::StartDownload(float lagTimeOut) {
  if (_cancelled) return;
  _isDownloading = true;
  _lastProgressChange = engine::Time::unscaledTime();
  if (_transfer) StopCoroutine(_transfer);
  if (www) {
    www->Dispose();
    www.reset();
  }
  latestDownloadPercentage = 0;
  _transfer = StartCoroutine(FuncContentArchive::Download(
      url, [this](const FuncContentArchive::RequestPtr& request) { www = request; },
      [this](engine::HttpRequest& request) {
        if (onDownloading) onDownloading(request);
        const float progress = request.DownloadProgress();
        // Compared with the last recorded value, not the last frame's, so slow steps add up: after
        // 0.5000, 0.5006 is ignored and 0.5012 counts as progress.
        if (std::abs(progress - latestDownloadPercentage) > 0.001f) {
          latestDownloadPercentage = progress;
          _lastProgressChange = engine::Time::unscaledTime();
        }
      },
      // The end looks at this downloader's own request, whatever the routine hands over.
      [this](engine::HttpRequest*) { OnTransferEnd(); }, lagTimeOut));
}

void ArchiveDownloader::OnTransferEnd() {
  _isDownloading = false;
  float saved = -1;
  if (www && www->Result() == engine::HttpResult::Success) {
    saved = FuncContentArchive::SaveArchive(www.get(), assetID);
    www->Dispose();
  }
  // A failed or empty transfer wrote nothing, so any earlier file of that name stays as it was.
  const auto callback = onSaved;
  // A saved size of 0 is reported as a failure too.
  const float reported = saved > 0 ? saved : -1;
  // The call goes through a copy because the receiver may itself call CancelDownload, which clears
  // onSaved while the function is still running.
  if (callback) callback(reported);
  CancelDownload();
}

void ArchiveDownloader::CancelDownload() {
  if (_cancelled) return;
  _cancelled = true;
  _isDownloading = false;
  onDownloading = nullptr;
  onSaved = nullptr;
  if (www) {
    www->Dispose();
    www.reset();
  }
  StopAllCoroutines();
  engine::Destroy(gameObject());
}

}  // namespace Ryzo::Scripts::Audio
