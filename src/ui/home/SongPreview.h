#pragma once
// The version of a song the home screen previews (the full song of a featured song, the demo of any
// other) and how it is made playable. Every preview request carries a token: only the newest request's
// completion may start music, so a late load never plays a song nobody asked for any more, nor music
// under the loading screen or a run (which retire every request).
#include <functional>
#include <memory>

namespace Ryzo::Scripts::Audio {
class SongInfo;
}

namespace Ryzo::Scripts::UI::Home {

class SongPreview {
 public:
  enum class Source { Memory, Resources, Archive, Download };
  // playable: the version is in memory now; source: where it came from.
  using Done = std::function<void(bool playable, Source source)>;

  static bool IsPlayable(const Audio::SongInfo& song);
  // Loads the preview version from the resources, the archive on the device, or downloads it first; done
  // runs once (at once when it is in memory), and only while this request is the newest.
  static void Load(const std::shared_ptr<Audio::SongInfo>& song, Done done);
  // Makes every request so far stale.
  static void RetireAll();
};

}  // namespace Ryzo::Scripts::UI::Home
