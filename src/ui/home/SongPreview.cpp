/*
 * Finds the nearest source for a song's preview version and reports back through one shared finish
 * step. Load tries memory, then the resources, then the archive, and downloads last. The counter
 * gNewestRequest is shared by all rows, so a request from one row outdates those of the others.
 */
#include "ui/home/SongPreview.h"

#include <string>

#include "audio/SongInfo.h"

namespace Ryzo::Scripts::UI::Home {

namespace {
int gNewestRequest = 0;
}  // namespace

bool SongPreview::IsPlayable(const Audio::SongInfo& song) {
  return song.IsSpecialSong() ? song.IsFullSongPlayable() : song.IsDemoPlayable();
}

void SongPreview::RetireAll() { ++gNewestRequest; }

void SongPreview::Load(const std::shared_ptr<Audio::SongInfo>& song, Done done) {
  const int request = ++gNewestRequest;
  // Holding the song here keeps it alive until the load ends. Playability is tested again at that
  // point, so a failed load reports false. If request 1 is still downloading when request 2
  // arrives, the counter is 2 and the completion of 1 is dropped.
  auto finish = [song, done = std::move(done), request](Source source) {
    if (request == gNewestRequest && done) done(IsPlayable(*song), source);
  };
  if (IsPlayable(*song)) {
    // Runs done before Load returns, so the caller's state must be ready beforehand.
    finish(Source::Memory);
    return;
  }
  const bool full = song->IsSpecialSong();
  if (song->IsOnDevice()) {
    auto loaded = [finish](const std::string&) { finish(Source::Resources); };
    if (full)
      song->LoadFullSongInResource(nullptr, nullptr, loaded);
    else
      song->LoadDemoInResource(nullptr, nullptr, loaded);
    return;
  }
  auto fromArchive = [song, full](std::function<void(const std::string&)> loaded) {
    if (full)
      song->LoadFullSongWithBundle({0.0f, 0.5f, 1.0f}, nullptr, nullptr, std::move(loaded));
    else
      song->LoadDemoWithBundle({0.0f, 0.5f, 1.0f}, nullptr, nullptr, std::move(loaded));
  };
  if (full ? song->IsFullSongAvailable() : song->IsDemoAvailable()) {
    fromArchive([finish](const std::string&) { finish(Source::Archive); });
    return;
  }
  // A download only saves the data; it still has to be loaded from the archive. A failed one also
  // ends in finish, so the caller gets its chance to fall back.
  auto downloaded = [finish, fromArchive](bool saved) {
    if (saved)
      fromArchive([finish](const std::string&) { finish(Source::Download); });
    else
      finish(Source::Download);
  };
  if (full)
    song->DownloadFullSongAssetData({0.0f, 1.0f}, nullptr, nullptr, downloaded);
  else
    song->DownloadDemoAssetData({0.0f, 1.0f}, nullptr, nullptr, downloaded);
}

}  // namespace Ryzo::Scripts::UI::Home
