/*
 * Opens archives, loads their assets and downloads files as coroutines that look at a running
 * operation once per frame, and keeps downloaded archives in one folder. A finished transfer hands
 * its request to a callback, which has to use the body, for instance through SaveArchive, before
 * it returns, because the request is disposed of right after. SaveArchive inspects the written
 * copy before it takes the place of the old file. Saving, looking up and deleting go through
 * SongID::Check first. The download limits and the cached folder path are statics shared by all
 * calls.
 */
#include "audio/FuncContentArchive.h"

#include <algorithm>
#include <cctype>
#include <span>

#include "audio/SongID.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AudioAsset.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

namespace Ryzo::Scripts::Audio {
namespace {

constexpr const char* kArchiveFolder = "Music Game";

// Only joins folder and name. The callers run the name through SongID::Check before they use the
// path on disk, since a separator or ".." in it could lead out of the folder.
std::filesystem::path ArchiveFile(std::string_view name) {
  return std::filesystem::path(FuncContentArchive::ArchiveDataPath()) / std::string(name);
}

// One set of limits for the whole process, built on first use; DownloadLimits hands it out
// read-only and SetDownloadLimits replaces it.
engine::HttpRequestOptions& Limits() {
  static engine::HttpRequestOptions limits;
  return limits;
}

// Whether an entry name ends in one of the extensions a loader of type T reads.
template <class T>
bool HasEntryOf(const engine::ContentArchive& archive) {
  const auto extensions = engine::AssetLoader<T>::Extensions();
  return std::ranges::any_of(archive.Entries(), [&](const engine::ArchiveEntry& entry) {
    std::string extension = std::filesystem::path(entry.name).extension().string();
    // The extension keeps its dot and is lowered, so an entry "Take.OGG" is looked up as ".ogg";
    // the loader's list has to be spelled that way to match.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::ranges::find(extensions, extension) != extensions.end();
  });
}

// Why the file is no song version's archive, or empty: it must open, and hold a beat map and a clip.
std::string NotASongArchive(const std::filesystem::path& file) {
  std::string error;
  const auto archive = engine::ContentArchive::Open(file, error);
  if (!archive) return error.empty() ? "not an archive" : error;
  // Both checks go by entry names alone, so an entry with a fitting extension but damaged content
  // passes them.
  if (!HasEntryOf<engine::TextAsset>(*archive)) return "no beat-map text in the archive";
  if (!HasEntryOf<engine::ClipAsset>(*archive)) return "no audio clip in the archive";
  return {};
}

}  // namespace

const std::string& FuncContentArchive::ResourceDataPath() {
  static const std::string path = "Music/";
  return path;
}

const std::string& FuncContentArchive::ArchiveDataPath() {
  // Cached per data folder, so a test (or --data-dir) that moves the folder gets the new one.
  static std::filesystem::path cachedFor;
  static std::string cached;
  const std::filesystem::path& persistent = engine::Paths::PersistentDataPath();
  if (cached.empty() || cachedFor != persistent) {
    // Remembered before the folder is made, so a failure is logged once per data folder and not on
    // every call; the path is returned either way.
    cachedFor = persistent;
    cached = persistent.string() + "/" + kArchiveFolder + "/";
    if (!engine::Files::CreateDirectories(cachedFor / kArchiveFolder)) {
      engine::Debug::LogError("Cannot create the archive folder.");
    }
  }
  // The reference is to the static string, so a call after the data folder has moved changes the
  // text behind it; copy it to keep the old path.
  return cached;
}

// Calls onFinish on both outcomes: a failed open logs its error and passes a null archive, which
// LoadArchiveAllAsync accepts and answers with an empty list. An open already done at the first
// check skips onProcess and finishes without waiting for a frame.
engine::Routine FuncContentArchive::LoadArchiveAsync(
    std::string path, std::function<void(OpenLoad&)> onStart, std::function<void(float)> onProcess,
    std::function<void(std::shared_ptr<engine::ContentArchive>)> onFinish) {
  auto open = engine::ContentArchive::OpenAsync(path);
  if (onStart) onStart(*open);
  while (!open->IsDone()) {
    if (onProcess) onProcess(open->Progress());
    co_await engine::WaitForEndOfFrame{};
  }
  std::shared_ptr<engine::ContentArchive> archive;
  if (open->Result())
    archive = *open->Result();
  else
    engine::Debug::LogWarning("Archive not opened: " + open->Error());
  if (onFinish) onFinish(std::move(archive));
}

// The archive is taken by value, so the coroutine holds its own share and the archive stays alive
// across the frames of the load even if the caller lets go.
engine::Routine FuncContentArchive::LoadArchiveAllAsync(std::shared_ptr<engine::ContentArchive> archive,
                                                        std::function<void(AssetsLoad&)> onStart,
                                                        std::function<void(float)> onProcess,
                                                        std::function<void(std::vector<engine::Asset>)> onFinish,
                                                        std::vector<engine::WantedAsset> wanted) {
  if (!archive) {
    if (onFinish) onFinish({});
    co_return;
  }
  auto load = archive->LoadAllAsync({}, std::move(wanted));
  if (onStart) onStart(*load);
  while (!load->IsDone()) {
    if (onProcess) onProcess(load->Progress());
    co_await engine::WaitForEndOfFrame{};
  }
  if (!load->Error().empty()) engine::Debug::LogWarning("Archive assets not loaded: " + load->Error());
  std::vector<engine::Asset> assets;
  // Without a result the list stays empty, so onFinish cannot tell a failed load from a null
  // archive or one with nothing to give.
  if (load->Result()) assets = std::move(*load->Result());
  if (onFinish) onFinish(std::move(assets));
}

engine::Routine FuncContentArchive::Download(std::string url, std::function<void(const RequestPtr&)> onStart,
                                             std::function<void(engine::HttpRequest&)> onDownloading,
                                             std::function<void(engine::HttpRequest*)> onFinishDownload,
                                             float lagTimeout) {
  // The stall branch calls onFinishDownload without testing it, so a limit and an empty callback
  // must not come together.
  PH_ASSERT(lagTimeout <= 0 || onFinishDownload, "a stall limit needs someone to hear the stall");
  RequestPtr request = engine::HttpRequest::Get(std::move(url), DownloadLimits());
  // Runs before Send, so the caller holds the request before the transfer begins.
  if (onStart) onStart(request);
  // Bytes count as progress too: without a Content-Length the fraction stays 0 while data flows.
  float lastProgress = 0;
  std::uint64_t lastBytes = 0;
  // The stall clock starts before the send, so a server that never answers counts as a stall too.
  double lastChange = engine::Time::realtimeSinceStartupAsDouble();
  request->Send();
  while (true) {
    if (request->IsDone()) {
      const auto result = request->Result();
      // Only these two results become null. Any other finished request is passed on as it is, so
      // the receiver still has to look at Result, as SaveArchive does.
      const bool failed = result == engine::HttpResult::ConnectionError || result == engine::HttpResult::ProtocolError;
      if (failed && !request->Error().empty()) engine::Debug::LogWarning("Download failed: " + request->Error());
      if (onFinishDownload) onFinishDownload(failed ? nullptr : request.get());
      request->Dispose();
      co_return;
    }
    if (lagTimeout > 0) {
      const float progress = request->DownloadProgress();
      const std::uint64_t bytes = request->DownloadedBytes();
      const double now = engine::Time::realtimeSinceStartupAsDouble();
      // A change in either value restarts the clock. With a limit of 10 and the last change seen
      // at second 3, the first frame at or after second 13 gives up.
      if (progress == lastProgress && bytes == lastBytes) {
        if (now - lastChange >= lagTimeout) {
          engine::Debug::LogWarning("Download stalled, given up.");
          request->Abort();
          onFinishDownload(nullptr);
          request->Dispose();
          co_return;
        }
      } else {
        lastProgress = progress;
        lastBytes = bytes;
        lastChange = now;
      }
    }
    // The end is checked first, so this is not called in the frame that finds the transfer done,
    // and a bar fed from here may stop short of full.
    if (onDownloading) onDownloading(*request);
    co_await engine::WaitForEndOfFrame{};
  }
}

const engine::HttpRequestOptions& FuncContentArchive::DownloadLimits() { return Limits(); }

void FuncContentArchive::SetDownloadLimits(engine::HttpRequestOptions limits) {
  // A target kept here would apply to every download alike, while SaveArchive takes its data from
  // Body().
  limits.downloadTo.clear();
  Limits() = std::move(limits);
}

float FuncContentArchive::SaveArchive(const engine::HttpRequest* request, std::string_view name) {
  if (!request || request->Result() != engine::HttpResult::Success) return -1;
  if (!SongID::Check(name, ArchiveFile(name).string())) return -1;
  const engine::Bytes& body = request->Body();
  // Nothing to keep; the caller treats it as a failed download, so no empty file is left behind.
  if (body.empty()) return 0;
  // A captive portal's page or a body cut where no length was announced looks like a whole answer:
  // only a copy that opens as a song's archive may replace the file that is there.
  engine::ReplacingFile file(ArchiveFile(name));
  if (!file.Write(std::span(body))) {
    engine::Debug::LogError("Archive not saved: " + file.Error());
    return -1;
  }
  // Returning without Commit is what keeps the earlier archive in place, so every check has to
  // come before it.
  if (const std::string problem = NotASongArchive(file.TempPath()); !problem.empty()) {
    engine::Debug::LogWarning("Download from " + request->Address() + " is no song archive, not saved: " + problem);
    return -1;
  }
  if (auto committed = file.Commit(); !committed) {
    engine::Debug::LogError("Archive not saved: " + committed.error);
    return -1;
  }
  // Bytes to MiB: a body of 5242880 bytes gives about 5.
  return static_cast<float>(static_cast<double>(body.size()) * 9.536743e-7);
}

bool FuncContentArchive::IsExist(std::string_view name) {
  // The id check comes first, so a refused name is not looked up on disk; each such call logs an
  // error line.
  return SongID::Check(name, ArchiveFile(name).string()) && engine::Files::Exists(ArchiveFile(name));
}

void FuncContentArchive::Delete(std::string_view name) {
  if (!SongID::Check(name, ArchiveFile(name).string())) return;
  if (!engine::Files::Delete(ArchiveFile(name))) engine::Debug::LogWarning("Cannot delete an archive file.");
}

}  // namespace Ryzo::Scripts::Audio
