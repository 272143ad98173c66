/*
 * Fills a song's entry from its description, works out which versions are available, keeps the
 * unlock flag and best score in PlayerPrefs, and loads built-in and imported songs. A load parses
 * the beat map at once, decodes the clip in a coroutine on a host object of its own, then passes
 * the version to Hold. The list behind Hold is shared by all songs, so loading one can release
 * another's audio. Initialize must run first, since paths and preference keys are built from the
 * id it copies.
 */
#include "audio/SongInfo.h"

#include <any>

#include "achievement/AchievementManager.h"
#include "audio/ArchiveDownloader.h"
#include "audio/FuncContentArchive.h"
#include "audio/ImportedSongs.h"
#include "audio/SongDescription.h"
#include "audio/detail/SongLoading.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/AudioAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Audio {
namespace {

using detail::Call;
using Vel_Package::FuncMath;

engine::PlayerPrefs& Store() { return engine::PlayerPrefs::Shared(); }

// The held versions, newest first, each with its song so a song gone meanwhile is skipped.
struct HeldVersion {
  std::weak_ptr<SongInfo> song;
  // Serves only as an identity to compare and is not dereferenced, so it may outlast the song.
  const void* version;
  std::function<void()> release;
};
std::vector<HeldVersion>& HeldVersions() {
  static std::vector<HeldVersion> held;
  return held;
}

}  // namespace

void SongInfo::Hold(Version& version) {
  auto& held = HeldVersions();
  // Removing the version's own entry first lets a reload move it to the front instead of taking
  // two slots. With versions A and B held, loading B again gives B, A and releases nothing;
  // loading C gives C, A, B, and B is released.
  std::erase_if(held, [&](const HeldVersion& h) { return h.version == &version || h.song.expired(); });
  held.insert(held.begin(), {weak_from_this(), &version, [&version] {
                               // The beat map is left in place, but IsPlayable turns false until
                               // the clip is loaded again.
                               version.clip = nullptr;
                               version.archive = nullptr;
                             }});
  while (held.size() > kHeldVersions) {
    const HeldVersion oldest = std::move(held.back());
    held.pop_back();
    // The callback writes through a reference into the song, so the lock must be held while it
    // runs.
    if (const auto song = oldest.song.lock()) oldest.release();
  }
}

namespace {

// The clip from the built-in resource path, or from the file when one is given (an imported song).
engine::Routine LoadInResourceRoutine([[maybe_unused]] std::shared_ptr<SongInfo> self, std::string path,
                                      std::optional<std::filesystem::path> file, SongInfo::Clip* clip,
                                      std::function<void()> hold, SongInfo::ProgressCallback onProgress,
                                      SongInfo::StatusCallback onFinish, engine::Ref<Vel_Package::BlankBehaviour> host) {
  // A decode at 0.5 reports 0.4875; the last stretch is left for the 1 sent after the load.
  auto progress = [&onProgress](float p) { Call(onProgress, FuncMath::Lerp(0, 0.975f, p)); };
  // A load that yields nothing leaves the clip as it was.
  auto keep = [clip](std::optional<engine::ClipAsset> loaded) {
    if (loaded) *clip = std::move(*loaded);
  };
  if (file)
    co_await FuncContentArchive::LoadFileAsync<engine::ClipAsset>(*file, progress, keep);
  else
    co_await FuncContentArchive::LoadResourceAsync<engine::ClipAsset>(path, progress, keep);
  if (*clip) hold();
  Call(onProgress, 1);
  Call(onFinish, SongInfo::kLoadingAudioDone);
  // Destroyed last because this routine runs on it; the Ref reads null if the host has already
  // gone.
  if (auto* alive = host.Get()) alive->Destroy();
}

}  // namespace

void SongInfo::Initialize(const SongDescription& description) {
  _assetID = description.AssetID();
  _songName = description.SongName();
  _author = description.Author();
  _musicKind = description.MusicKind();
  _isSpecialSong = description.IsSpecialSong();
  _isBuiltin = description.IsBuiltin();
  _isImported = description.IsImported();
  _importedFolder = _isImported ? ImportedSongs::SongFolder(_assetID) : std::filesystem::path();
  _full.url = description.URLPathFullSong();
  _demo.url = description.URLPathDemo();
  // An id of "Tune" gives "Tune - Demo", which names the demo's resource as well as its archive
  // file.
  _assetDemoID = _assetID + std::string(DemoExtensionPath);
  _full.fileName = _assetID;
  _demo.fileName = _assetDemoID;
  for (Version* version : {&_full, &_demo}) {
    version->resourcePath = FuncContentArchive::ResourceDataPath() + version->fileName;
    version->archivePath = FuncContentArchive::ArchiveDataPath() + version->fileName;
  }
  CheckAvailable();
  CheckPlayerPref();
}

void SongInfo::CheckAvailable() {
  if (_isBuiltin) {
    _full.available = _demo.available = true;
    return;
  }
  if (_isImported) {
    // Both versions share one folder, so a single test settles both.
    _full.available = _demo.available = engine::Files::Exists(_importedFolder / ImportedSongs::kBeatMapFile) &&
                                        ImportedSongs::AudioFile(_importedFolder).has_value();
    return;
  }
  _demo.available = FuncContentArchive::IsExist(_demo.fileName);
  _full.available = FuncContentArchive::IsExist(_full.fileName);
}

void SongInfo::CheckPlayerPref() {
  // Testing for the key, not its value, keeps a stored flag or score across later starts.
  if (!Store().HasKey(std::string(kUnlockedFullSongKey) + _assetID)) SetUnlockedFullSong(false);
  if (!Store().HasKey(std::string(kBestScoreKey) + _assetID)) SetBestScore(0);
}

bool SongInfo::UnlockedFullSong() {
  // Written directly rather than through SetUnlockedFullSong, so reading advances no achievement
  // and emits no event.
  Store().SetInt(std::string(kUnlockedFullSongKey) + _assetID, 1);
  return true;
}

void SongInfo::SetUnlockedFullSong(bool value) {
  Store().SetInt(std::string(kUnlockedFullSongKey) + _assetID, value ? 1 : 0);
  if (value) Achievement::AchievementManager::AchieveUpdate(Achievement::Achieves::UnlockASong, 1);
  Vel_Package::VelEventManager::EmitEvent(std::string(Vel_Package::EventID::SongInfo_OnSetUnlockFullSong) + _assetID,
                                          std::any(value));
}

int SongInfo::BestScore() const { return Store().GetInt(std::string(kBestScoreKey) + _assetID); }
void SongInfo::SetBestScore(int value) { Store().SetInt(std::string(kBestScoreKey) + _assetID, value); }

ArchiveDownloader* SongInfo::Downloader() const { return _downloader.Get(); }

void SongInfo::LoadFullSongInResource(StatusCallback onStart, ProgressCallback onProgress, StatusCallback onFinish) {
  LoadInResource(_full, std::move(onStart), std::move(onProgress), std::move(onFinish));
}
void SongInfo::LoadDemoInResource(StatusCallback onStart, ProgressCallback onProgress, StatusCallback onFinish) {
  LoadInResource(_demo, std::move(onStart), std::move(onProgress), std::move(onFinish));
}

void SongInfo::LoadInResource(Version& version, StatusCallback onStart, ProgressCallback onProgress,
                              StatusCallback onFinish) {
  if (!IsOnDevice()) return;
  Call(onStart, kLoadingAudio);
  std::optional<std::filesystem::path> file;
  std::optional<engine::TextAsset> text;
  if (_isImported) {
    file = ImportedSongs::AudioFile(_importedFolder);
    if (auto read = engine::Files::ReadText(_importedFolder / ImportedSongs::kBeatMapFile))
      text = engine::TextAsset{.name = std::string(ImportedSongs::kBeatMapFile), .text = std::move(*read)};
  } else {
    text = engine::Resources::Load<engine::TextAsset>(version.resourcePath);
  }
  version.rawData = detail::ParseBeatMap(text ? &*text : nullptr);
  // An imported folder that lost its audio has nothing to decode: say so rather than wait.
  if (_isImported && !file) {
    Call(onFinish, kFileError);
    return;
  }
  // Made only after the last early return, because the routine is what destroys it.
  auto& host = detail::MakeLoadHost(_songName);
  // The shared_ptr passed in keeps the song alive during the load, so the clip pointer and the
  // captured this and version stay valid. The song must already be owned by a shared_ptr.
  host.StartCoroutine(LoadInResourceRoutine(shared_from_this(), version.resourcePath, std::move(file), &version.clip,
                                            [this, &version] { Hold(version); }, std::move(onProgress),
                                            std::move(onFinish), host));
}

void SongInfo::CancelDownloader() {
  if (ArchiveDownloader* downloader = _downloader.Get(); downloader && downloader->IsDownloading()) {
    downloader->CancelDownload();
  }
}

}  // namespace Ryzo::Scripts::Audio
