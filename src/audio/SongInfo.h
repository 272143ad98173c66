#pragma once
// The runtime entry of one song: its fixed data, where its two versions (full song, demo) live, whether
// each is on the device, the loaded clip and beat map of each, and the player's stored best score and
// unlock flag. Beat maps stay once loaded; clips (and the archives they came from) stay only for the
// kHeldVersions versions loaded last, the song being played and the one previewed: an older version lets
// go of its audio (a voice still playing it keeps it until it stops) and loads it again when next used.
// Created once by the catalogue and never replaced; handed around as a shared_ptr so loads in flight keep
// it alive.
//
// Loads and downloads run as frame-stepped routines on host objects of their own and report through
// callbacks on the main thread: a start callback with a status line, a progress callback with 0 to 1 mapped
// into the caller's range, and a finish callback. Every callback may be empty.
#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "audio/MusicKind.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "levels/OnsetRawData.h"

namespace engine {
class ContentArchive;
}

namespace Ryzo::Scripts::Audio {

class ArchiveDownloader;
class SongDescription;

class SongInfo : public std::enable_shared_from_this<SongInfo> {
 public:
  static constexpr std::string_view DemoExtensionPath = " - Demo";
  static constexpr std::string_view kBestScoreKey = "SongInfo bestscore ";
  static constexpr std::string_view kUnlockedFullSongKey = "SongInfo unlockedfullsong ";
  // Status lines of the loaders, shown on the loading screen.
  static constexpr std::string_view kLoadingAudio = "Loading Audio";
  static constexpr std::string_view kLoadingAudioDone = "Loading Audio Done!";
  static constexpr std::string_view kFileError = "File Error!";
  static constexpr std::string_view kDownloading = "Downloading";
  // Seconds without progress before a download is given up.
  static constexpr float kDownloadStallSeconds = 3;
  // Versions, over every song, whose audio stays loaded.
  static constexpr std::size_t kHeldVersions = 2;

  using Clip = std::shared_ptr<const engine::AudioClip>;
  using RawData = std::shared_ptr<const Levels::OnsetRawData>;
  using StatusCallback = std::function<void(const std::string&)>;
  using ProgressCallback = std::function<void(float)>;
  using SavedCallback = std::function<void(bool)>;

  // Copies the description, derives the paths, then CheckAvailable and CheckPlayerPref.
  void Initialize(const SongDescription& description);
  // Built-in songs have both versions, imported ones both while their folder holds its files; others
  // have those whose archive file is on the device.
  void CheckAvailable();
  // First start: writes the unlock flag (0) and the best score (0) through their setters.
  void CheckPlayerPref();

  const std::string& AssetID() const { return _assetID; }
  const std::string& AssetDemoID() const { return _assetDemoID; }
  const std::string& SongName() const { return _songName; }
  const std::string& Author() const { return _author; }
  Audio::MusicKind MusicKind() const { return _musicKind; }
  bool IsSpecialSong() const { return _isSpecialSong; }
  bool IsBuiltin() const { return _isBuiltin; }
  // One of the player's own songs, loaded from its folder (ImportedFolder) like a built-in one.
  bool IsImported() const { return _isImported; }
  // Its files are on the device by nature, never downloaded: built in or imported.
  bool IsOnDevice() const { return _isBuiltin || _isImported; }
  // "My Music/<AssetID>" of an imported song; empty otherwise.
  const std::filesystem::path& ImportedFolder() const { return _importedFolder; }
  const std::string& ResourceDataPathFullSong() const { return _full.resourcePath; }
  const std::string& ResourceDataPathDemo() const { return _demo.resourcePath; }
  const std::string& ArchiveDataPathFullSong() const { return _full.archivePath; }
  const std::string& ArchiveDataPathDemo() const { return _demo.archivePath; }
  const std::string& URLPathFullSong() const { return _full.url; }
  const std::string& URLPathDemo() const { return _demo.url; }
  bool IsFullSongAvailable() const { return _full.available; }
  bool IsDemoAvailable() const { return _demo.available; }
  const Clip& ClipFullSong() const { return _full.clip; }
  const Clip& ClipDemo() const { return _demo.clip; }
  const RawData& RawDataFullSong() const { return _full.rawData; }
  const RawData& RawDataDemo() const { return _demo.rawData; }

  // Every full version is unlocked: reading writes 1 under the song's key and yields true.
  bool UnlockedFullSong();
  // Writes the flag; true also advances the UnlockASong achievement; then emits
  // "SongInfo_OnSetUnlockFullSong_ID:" + AssetID with the value as sender.
  void SetUnlockedFullSong(bool value);
  // The stored best; the setter writes what it is given (callers keep the maximum).
  int BestScore() const;
  void SetBestScore(int value);

  // Clip and beat map are both loaded.
  bool IsFullSongPlayable() const { return _full.IsPlayable(); }
  bool IsDemoPlayable() const { return _demo.IsPlayable(); }

  // From the built-in resources, or an imported song's folder (whose one audio and beat map serve as both
  // versions); nothing happens unless IsOnDevice. Progress rises to at most 0.975 while the clip
  // decodes, then 1, then "Loading Audio Done!".
  void LoadFullSongInResource(StatusCallback onStart, ProgressCallback onProgress, StatusCallback onFinish);
  void LoadDemoInResource(StatusCallback onStart, ProgressCallback onProgress, StatusCallback onFinish);
  // From the archive file on the device; nothing happens when there is none. rangeProcess r0 <= r1 <= r2:
  // opening reports r0..r1, loading the assets r1..r2. A damaged archive, or one without a valid beat
  // map and a decodable clip, finishes with "File Error!", is deleted and makes the version unavailable.
  void LoadFullSongWithBundle(std::array<float, 3> rangeProcess, StatusCallback onStart, ProgressCallback onProgress,
                              StatusCallback onFinish);
  void LoadDemoWithBundle(std::array<float, 3> rangeProcess, StatusCallback onStart, ProgressCallback onProgress,
                          StatusCallback onFinish);
  // Downloads the version's archive into the archive folder; progress r0..r1; onFinish(true) once the
  // file is saved, onFinish(false) on any failure or a stall of kDownloadStallSeconds.
  void DownloadFullSongAssetData(std::array<float, 2> rangeProcess, StatusCallback onStart,
                                 ProgressCallback onProgress, SavedCallback onFinish);
  void DownloadDemoAssetData(std::array<float, 2> rangeProcess, StatusCallback onStart, ProgressCallback onProgress,
                             SavedCallback onFinish);
  // Stops this song's running download; none of its callbacks runs afterwards.
  void CancelDownloader();
  // The running download, or null.
  ArchiveDownloader* Downloader() const;

 private:
  friend struct SongInfoTestAccess;
  struct Version {
    std::string fileName;      // AssetID or AssetDemoID: the archive file's name
    std::string resourcePath;  // "Music/" + fileName
    std::string archivePath;   // archive folder + fileName
    std::string url;
    bool available = false;
    Clip clip;
    RawData rawData;
    std::shared_ptr<engine::ContentArchive> archive;  // kept open once loaded from it
    bool IsPlayable() const { return clip && rawData; }
  };

  // The version has just become playable: it is held, and the oldest held version beyond the limit lets go.
  void Hold(Version& version);
  void LoadInResource(Version& version, StatusCallback onStart, ProgressCallback onProgress, StatusCallback onFinish);
  void LoadWithBundle(Version& version, std::array<float, 3> range, StatusCallback onStart,
                      ProgressCallback onProgress, StatusCallback onFinish);
  struct BundleLoad;
  static engine::Routine LoadWithBundleRoutine(BundleLoad load);
  void DownloadAssetData(Version& version, std::array<float, 2> range, StatusCallback onStart,
                         ProgressCallback onProgress, SavedCallback onFinish);

  std::string _assetID;
  std::string _assetDemoID;
  std::string _songName;
  std::string _author;
  Audio::MusicKind _musicKind = Audio::MusicKind::Pop;
  bool _isSpecialSong = false;
  bool _isBuiltin = false;
  bool _isImported = false;
  std::filesystem::path _importedFolder;
  Version _full;
  Version _demo;
  engine::Ref<ArchiveDownloader> _downloader;
};

}  // namespace Ryzo::Scripts::Audio
