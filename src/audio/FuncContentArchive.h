#pragma once
// Content loading on frame-stepped routines: built-in resources and archive files loaded off the main
// thread with their progress polled once per frame, the HTTP download with a stall limit, and the archive
// folder where downloads are kept. Each routine does nothing until a component starts it, and ends with
// that component. Every callback may be empty, except Download's onFinishDownload while a stall limit is set.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/Asset.h"
#include "engine/storage/ContentArchive.h"
#include "engine/storage/Files.h"
#include "engine/storage/Resources.h"

namespace Ryzo::Scripts::Audio {

class FuncContentArchive {
 public:
  // Built-in song resources: "Music/".
  static const std::string& ResourceDataPath();
  // "<persistent data folder>/Music Game/", created on first use.
  static const std::string& ArchiveDataPath();

  // Loads one built-in resource of type T: onProcess(progress) each frame until done, then
  // onFinish(the asset, or none). No final progress call.
  template <class T>
  static engine::Routine LoadResourceAsync(std::string assetName, std::function<void(float)> onProcess,
                                           std::function<void(std::optional<T>)> onFinish) {
    auto load = engine::Resources::LoadAsync<T>(assetName);
    while (!load->IsDone()) {
      if (onProcess) onProcess(load->Progress());
      co_await engine::WaitForEndOfFrame{};
    }
    if (onFinish) onFinish(std::move(load->Result()));
  }

  // The same for a file anywhere on the device (an imported song's audio); a file that does not read or
  // decode logs its line and finishes with none.
  template <class T>
  static engine::Routine LoadFileAsync(std::filesystem::path file, std::function<void(float)> onProcess,
                                       std::function<void(std::optional<T>)> onFinish) {
    auto load = engine::BackgroundLoads::Start<T>([file](engine::LoadHandle& handle, std::string& error) {
      auto bytes = engine::Files::ReadAll(file);
      handle.SetProgress(1.0f);
      std::optional<T> value;
      const std::string shown = file.filename().string();
      if (!bytes)
        error = "cannot read " + shown;
      else
        value = engine::AssetLoader<T>::Decode(engine::AssetSource{shown, *bytes}, error);
      if (!value && error.empty()) error = shown + " cannot be decoded";
      return value;
    });
    while (!load->IsDone()) {
      if (onProcess) onProcess(load->Progress());
      co_await engine::WaitForEndOfFrame{};
    }
    if (!load->Error().empty()) engine::Debug::LogError(file.string() + ": " + load->Error());
    if (onFinish) onFinish(std::move(load->Result()));
  }

  using OpenLoad = engine::ContentArchive::OpenLoad;
  using AssetsLoad = engine::ContentArchive::AssetsLoad;
  // Opens an archive file: onStart(the open), onProcess each frame, onFinish(the archive, or null when
  // the file cannot be read as one).
  static engine::Routine LoadArchiveAsync(std::string path, std::function<void(OpenLoad&)> onStart,
                                          std::function<void(float)> onProcess,
                                          std::function<void(std::shared_ptr<engine::ContentArchive>)> onFinish);
  // Loads every asset of an open archive, or only the first of each wanted type: onFinish(all of them,
  // or none when an entry failed).
  static engine::Routine LoadArchiveAllAsync(std::shared_ptr<engine::ContentArchive> archive,
                                             std::function<void(AssetsLoad&)> onStart,
                                             std::function<void(float)> onProcess,
                                             std::function<void(std::vector<engine::Asset>)> onFinish,
                                             std::vector<engine::WantedAsset> wanted = {});

  using RequestPtr = std::shared_ptr<engine::HttpRequest>;
  // The transfer limits of every Download (deadline, minimum rate, size); the download target is ignored.
  static const engine::HttpRequestOptions& DownloadLimits();
  static void SetDownloadLimits(engine::HttpRequestOptions limits);
  // Fetches url. onDownloading(request) every frame of the transfer; onFinishDownload(request) when it
  // has ended with an answer, or null on a connection error, an HTTP error status or a stall: no progress
  // for lagTimeout seconds of real time (0 or less: no limit). The request is disposed of afterwards.
  static engine::Routine Download(std::string url, std::function<void(const RequestPtr&)> onStart,
                                  std::function<void(engine::HttpRequest&)> onDownloading,
                                  std::function<void(engine::HttpRequest*)> onFinishDownload, float lagTimeout);

  // The first asset of type T, or null.
  template <class T>
  static std::shared_ptr<const T> LoadObject(std::span<const engine::Asset> assets) {
    return engine::FindAsset<T>(assets);
  }

  // Writes a successful download's body to the archive folder under name, replacing the file whole, but
  // only once the written copy opens as an archive holding a beat-map text and an audio clip.
  // Returns the size in MiB, 0 for an empty body (no file is written), -1 without a successful request,
  // with a name SongID refuses, for a body that is no song archive, or when the write fails; on -1 the
  // previous file stays as it was and no temporary file is left.
  static float SaveArchive(const engine::HttpRequest* request, std::string_view name);
  // The archive file name in the archive folder; a name SongID refuses is never found or removed.
  static bool IsExist(std::string_view name);
  static void Delete(std::string_view name);
};

}  // namespace Ryzo::Scripts::Audio
