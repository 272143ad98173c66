#pragma once
// One download from start to saved archive file, on a scene object of its own that survives scene loads.
// Exactly one of these ends it: onSaved(size in MiB > 0) with the file in place, onSaved(-1) on any
// failure (the previous file, if any, untouched), or CancelDownload (no callback at all). Either way the
// object is destroyed.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/net/HttpRequest.h"

namespace Ryzo::Scripts::Audio {

class ArchiveDownloader : public engine::Component {
 public:
  // Seconds; noted with the progress timestamps.
  static constexpr float MaxLatency = 1;

  // Creates the object "<assetID> downloading..." and starts fetching url; lagTimeout: seconds without
  // progress before giving up (0 or less: never).
  static ArchiveDownloader* DownloadAsset(std::string url, std::string assetID, float lagTimeout);

  // (Re)starts the transfer, ending an earlier one of this downloader.
  void StartDownload(float lagTimeOut);
  // Stops everything, calls nothing and destroys the object.
  void CancelDownload();

  bool IsDownloading() const { return _isDownloading; }
  float LatestDownloadPercentage() const { return latestDownloadPercentage; }
  // Unscaled seconds at which the progress last moved by more than 0.001.
  double LastProgressChangeTime() const { return _lastProgressChange; }

  std::string assetID;  // file name the archive is saved under
  std::string url;
  // Set by the owner right after DownloadAsset returns.
  std::function<void(engine::HttpRequest&)> onDownloading;  // every frame of the transfer
  std::function<void(float)> onSaved;                       // once: MiB saved, or -1

 private:
  void OnTransferEnd();

  bool _isDownloading = false;
  bool _cancelled = false;
  std::shared_ptr<engine::HttpRequest> www;
  float latestDownloadPercentage = 0;
  double _lastProgressChange = 0;
  engine::Coroutine _transfer;
};

}  // namespace Ryzo::Scripts::Audio
