/*
 * Brings a song's full version to a playable state by the shortest route: already playable, on the
 * device, archive already saved, or downloaded first and then loaded as an archive. Each route
 * ends in onDone with a success flag and a line of text. The callbacks sit in one shared object
 * that the asynchronous steps hold, as they may run after Load has returned.
 */
#include "audio/FullSongLoader.h"

#include "audio/FuncContentArchive.h"
#include "audio/detail/SongLoading.h"
#include "engine/net/Reachability.h"
#include "engine/storage/Asset.h"
#include "engine/storage/AudioAsset.h"
#include "engine/storage/Resources.h"
#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Audio {
namespace {

using Shared = std::shared_ptr<FullSongLoader::Callbacks>;

// Done once the version is playable; what the finish line said otherwise.
void Finish(const SongInfo& song, const Shared& callbacks, const std::string& line) {
  // Success is read from the song itself, not from the line, because a load routine also reaches
  // its finish line when it produced nothing playable.
  if (callbacks->onDone) callbacks->onDone(song.IsFullSongPlayable(), line);
}

// A song on the device that lacks a file says which one, rather than only that it did not load.
std::optional<std::string> MissingResource(const SongInfo& song) {
  // An imported song is looked for in its folder, any other on-device song among the built-in
  // resources, where the beat map text and the audio share one path and differ by asset type.
  if (song.IsImported()) {
    if (song.IsFullSongAvailable()) return std::nullopt;
    return "the folder " + song.ImportedFolder().string() + " lacks the song's audio or beat map";
  }
  const std::string& path = song.ResourceDataPathFullSong();
  if (!engine::Resources::Find<engine::TextAsset>(path)) return path + ".txt is not among the built-in resources";
  if (!engine::Resources::Find<engine::ClipAsset>(path)) return path + " has no audio among the built-in resources";
  return std::nullopt;
}

}  // namespace

void FullSongLoader::Load(const std::shared_ptr<SongInfo>& song, Callbacks callbacks, FullSongBudget budget) {
  auto shared = std::make_shared<Callbacks>(std::move(callbacks));
  // Nothing is left to load, so progress jumps to the end of the resource range and onDone runs
  // before Load returns. Callers must be ready for that.
  if (song->IsFullSongPlayable()) {
    detail::Call(shared->onProgress, budget.resourceEnd);
    Finish(*song, shared, std::string(SongInfo::kLoadingAudioDone));
    return;
  }
  if (song->IsOnDevice()) {
    // Checked before loading starts, so the caller gets the name of what is lacking instead of a
    // general failure.
    if (const auto missing = MissingResource(*song)) {
      if (shared->onDone) shared->onDone(false, *missing);
      return;
    }
    song->LoadFullSongInResource(
        shared->onStatus,
        [shared, end = budget.resourceEnd](float q) {
          // The loader's own 0 to 1 is scaled to this route's share of the bar: with an end of
          // 0.8, a q of 0.5 shows as 0.4.
          detail::Call(shared->onProgress, Vel_Package::FuncMath::Lerp(0, end, q));
        },
        [song, shared](const std::string& line) {
          detail::Call(shared->onStatus, line);
          Finish(*song, shared, line);
        });
    return;
  }
  if (song->IsFullSongAvailable()) {
    LoadArchive(song, shared, budget.archive);
    return;
  }
  // The lambda holds the song and the callbacks, keeping both alive until the download ends. A
  // saved archive then takes the same path as one that was there before, but with its own progress
  // range.
  song->DownloadFullSongAssetData(budget.download, shared->onStatus, shared->onProgress,
                                  [song, shared, range = budget.downloadedArchive](bool saved) {
                                    if (saved) {
                                      LoadArchive(song, shared, range);
                                      return;
                                    }
                                    // The connection is looked at only after the failure, to
                                    // choose between the two messages; it doesn't decide whether a
                                    // download is tried.
                                    const bool offline =
                                        engine::Reachability::Current() == engine::NetworkReachability::NotReachable;
                                    const std::string line(offline ? kNoInternet : kServerError);
                                    detail::Call(shared->onStatus, line);
                                    if (shared->onDone) shared->onDone(false, line);
                                  });
}

void FullSongLoader::LoadArchive(const std::shared_ptr<SongInfo>& song, const Shared& callbacks,
                                 std::array<float, 3> range) {
  // The archive loader does nothing at all without its file, and nobody would hear the end.
  if (!FuncContentArchive::IsExist(song->AssetID())) {
    if (callbacks->onDone) callbacks->onDone(false, std::string(SongInfo::kFileError));
    return;
  }
  song->LoadFullSongWithBundle(range, callbacks->onStatus, callbacks->onProgress,
                               [song, callbacks](const std::string& line) {
                                 // The status line is updated before onDone, so whoever shows it
                                 // has the final text by the time the end is reported.
                                 detail::Call(callbacks->onStatus, line);
                                 Finish(*song, callbacks, line);
                               });
}

}  // namespace Ryzo::Scripts::Audio
