#pragma once
// Content loading on frame-stepped routines: built-in resources and archive files loaded off the main
// thread with their progress polled once per frame, the HTTP download with a stall limit, and the archive
// folder where downloads are kept. Each routine does nothing until a component starts it, and ends with
// that component. Every callback may be empty, except Download's onFinishDownload while a stall limit is set.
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

  // Writes a finished download's body to the archive folder under name, replacing the file whole.
  // Returns the size in MiB, 0 for an empty body (no file is written), -1 without a request, with a
  // name SongID refuses, or when the write fails.
  static float SaveArchive(const engine::HttpRequest* request, std::string_view name);
  // The archive file name in the archive folder; a name SongID refuses is never found or removed.
  static bool IsExist(std::string_view name);
  static void Delete(std::string_view name);
};

}  // namespace Ryzo::Scripts::Audio
