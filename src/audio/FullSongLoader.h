#pragma once
// Makes a song's full version playable from wherever it is: already in memory, the built-in resources,
// its archive on the device, or downloaded first and then loaded from the archive, the order the
// loading screen follows. The steps report into one progress bar through a budget of ranges.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "audio/SongInfo.h"

namespace Ryzo::Scripts::Audio {

// Fill ranges of FullSongLoader's steps, 0 to 1 each; the defaults fill a whole bar.
struct FullSongBudget {
  float resourceEnd = 1;                                   // built in: 0 to this; in memory: this at once
  std::array<float, 3> archive{0, 0.67f, 1};               // on the device: opening, then its assets
  std::array<float, 2> download{0, 0.6f};                  // not on the device: the transfer ...
  std::array<float, 3> downloadedArchive{0.6f, 0.73f, 1};  // ... then its archive, as above
};

class FullSongLoader {
 public:
  struct Callbacks {
    SongInfo::StatusCallback onStatus;      // the loaders' status lines ("Downloading", "Loading Audio", ...)
    SongInfo::ProgressCallback onProgress;  // the bar's fill
    // Once: playable or not, with the last status line or what went wrong.
    std::function<void(bool playable, const std::string& message)> onDone;
  };

  // Status lines of a failed download, by what the device says of its network.
  static constexpr std::string_view kServerError = "Oops!...Server Error";
  static constexpr std::string_view kNoInternet = "Connect to Internet, Please!";

  // Starts the steps; they run on frame-stepped routines, so the caller keeps stepping frames until
  // onDone. A song already playable finishes at once.
  static void Load(const std::shared_ptr<SongInfo>& song, Callbacks callbacks, FullSongBudget budget = {});

 private:
  static void LoadArchive(const std::shared_ptr<SongInfo>& song, const std::shared_ptr<Callbacks>& callbacks,
                          std::array<float, 3> range);
};

}  // namespace Ryzo::Scripts::Audio
