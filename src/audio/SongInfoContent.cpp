// SongInfo's content on the device: loading a version from its archive file, and downloading it.
#include "audio/ArchiveDownloader.h"
#include "audio/FuncContentArchive.h"
#include "audio/SongInfo.h"
#include "audio/detail/SongLoading.h"
#include "engine/storage/AudioAsset.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Audio {

using detail::Call;
using Vel_Package::FuncMath;

struct SongInfo::BundleLoad {
  std::shared_ptr<SongInfo> self;  // keeps the entry alive while the load runs
  Version* version;
  std::array<float, 3> range;
  ProgressCallback onProgress;
  StatusCallback onFinish;
  engine::Ref<Vel_Package::BlankBehaviour> host;
};

engine::Routine SongInfo::LoadWithBundleRoutine(BundleLoad load) {
  Version& version = *load.version;
  const auto [r0, r1, r2] = load.range;
  std::shared_ptr<engine::ContentArchive> archive;
  co_await FuncContentArchive::LoadArchiveAsync(
      version.archivePath, {}, [&](float p) { Call(load.onProgress, FuncMath::Lerp(r0, r1, p)); },
      [&](std::shared_ptr<engine::ContentArchive> opened) { archive = std::move(opened); });
  Call(load.onProgress, r1);
  if (archive) {
    std::vector<engine::Asset> assets;
    // A version is its beat map and its audio: nothing else an archive holds is worth inflating. (Named,
    // since GCC cannot keep a braced list's array in a coroutine frame.)
    std::vector<engine::WantedAsset> wanted(2);
    wanted[0] = engine::WantedAsset::Of<engine::TextAsset>();
    wanted[1] = engine::WantedAsset::Of<engine::ClipAsset>();
    co_await FuncContentArchive::LoadArchiveAllAsync(
        archive, {}, [&](float p) { Call(load.onProgress, FuncMath::Lerp(r1, r2, p)); },
        [&](std::vector<engine::Asset> loaded) { assets = std::move(loaded); }, std::move(wanted));
    const auto text = FuncContentArchive::LoadObject<engine::TextAsset>(assets);
    version.rawData = detail::ParseBeatMap(text.get());
    const auto clip = FuncContentArchive::LoadObject<engine::ClipAsset>(assets);
    version.clip = clip ? *clip : nullptr;
    Call(load.onProgress, r2);
  }
  if (version.IsPlayable()) {
    version.archive = std::move(archive);
    load.self->Hold(version);
    Call(load.onFinish, kLoadingAudioDone);
  } else {
    // Half a version is no use: drop it and the file, so the next attempt downloads it again.
    version.clip = nullptr;
    version.rawData = nullptr;
    archive.reset();
    Call(load.onFinish, kFileError);
    FuncContentArchive::Delete(version.fileName);
    version.available = false;
  }
  if (auto* host = load.host.Get()) host->Destroy();
}

void SongInfo::LoadFullSongWithBundle(std::array<float, 3> rangeProcess, StatusCallback onStart,
                                      ProgressCallback onProgress, StatusCallback onFinish) {
  LoadWithBundle(_full, rangeProcess, std::move(onStart), std::move(onProgress), std::move(onFinish));
}
void SongInfo::LoadDemoWithBundle(std::array<float, 3> rangeProcess, StatusCallback onStart,
                                  ProgressCallback onProgress, StatusCallback onFinish) {
  LoadWithBundle(_demo, rangeProcess, std::move(onStart), std::move(onProgress), std::move(onFinish));
}

void SongInfo::LoadWithBundle(Version& version, std::array<float, 3> range, StatusCallback onStart,
                              ProgressCallback onProgress, StatusCallback onFinish) {
  if (!FuncContentArchive::IsExist(version.fileName)) return;
  auto& host = detail::MakeLoadHost(_songName);
  Call(onStart, kLoadingAudio);
  host.StartCoroutine(LoadWithBundleRoutine(
      {shared_from_this(), &version, range, std::move(onProgress), std::move(onFinish), host}));
}

void SongInfo::DownloadFullSongAssetData(std::array<float, 2> rangeProcess, StatusCallback onStart,
                                         ProgressCallback onProgress, SavedCallback onFinish) {
  DownloadAssetData(_full, rangeProcess, std::move(onStart), std::move(onProgress), std::move(onFinish));
}
void SongInfo::DownloadDemoAssetData(std::array<float, 2> rangeProcess, StatusCallback onStart,
                                     ProgressCallback onProgress, SavedCallback onFinish) {
  DownloadAssetData(_demo, rangeProcess, std::move(onStart), std::move(onProgress), std::move(onFinish));
}

void SongInfo::DownloadAssetData(Version& version, std::array<float, 2> range, StatusCallback onStart,
                                 ProgressCallback onProgress, SavedCallback onFinish) {
  ArchiveDownloader* downloader = ArchiveDownloader::DownloadAsset(version.url, version.fileName, kDownloadStallSeconds);
  _downloader = downloader;
  Call(onStart, kDownloading);
  const bool endedAtOnce = !downloader->IsDownloading();
  downloader->onDownloading = [onProgress, range](engine::HttpRequest& request) {
    Call(onProgress, FuncMath::Lerp(range[0], range[1], request.DownloadProgress()));
  };
  downloader->onSaved = [self = shared_from_this(), &version, onFinish](float size) {
    // The file is on the device now; the archive loader can use it at once.
    if (size > 0) version.available = true;
    if (onFinish) onFinish(size > 0);
  };
  // A request that could not even start has already ended, before anyone listened.
  if (endedAtOnce && onFinish) onFinish(false);
}

}  // namespace Ryzo::Scripts::Audio
