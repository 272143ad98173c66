#pragma once
// The song catalogue: one SongInfo per authored description, built once when the component is created in
// the start scene and kept for the process. Lookups are class-wide.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SongDescription.h"
#include "audio/SongInfo.h"
#include "toolkit/VelMonoSingleton.h"

namespace Ryzo::Scripts::Audio {

class SongList : public Vel_Package::VelMonoSingleton<SongList> {
 public:
  // The local content server that `pulsehop serve` runs by default.
  static constexpr std::string_view kDefaultContentBaseURL = "http://127.0.0.1:8737/";

  // Set when authoring (or by GetListSongDescriptions).
  std::vector<SongDescription> songDescriptions;

  // The catalogue, in the order of songDescriptions.
  static const std::vector<std::shared_ptr<SongInfo>>& SongInfos();
  // True once Initialize has run.
  static bool IsBuilt();

  // Builds SongInfos from songDescriptions. A description whose id cannot name a file is left out with a
  // log line. A downloadable song without addresses gets them from the content base address.
  void Initialize();
  // A song made while the game runs (an import) joins the built catalogue at its end, or a fresh entry
  // takes the place of the song with its id. An id SongID refuses is left out with a log line: false.
  static bool AddSong(const SongDescription& description);
  // The first song with exactly that id, or null.
  static std::shared_ptr<SongInfo> GetSongWithAssetID(std::string_view assetID);
  // A uniformly drawn song other than the one named by PlayingSongID; null with fewer than two songs.
  static std::shared_ptr<SongInfo> GetRandomSong();
  // Every description under "Songs/" of the built-in resources, in path order, then those of the
  // player's imported songs (ImportedSongs), into songDescriptions.
  void GetListSongDescriptions();

  // The server folder that downloadable songs without addresses are fetched from; ends with "/".
  static const std::string& ContentBaseURL();
  // Why an address cannot be that folder (not http or https, no host, a blank or control character, a
  // query or fragment that the song's file name would land in), or none.
  static std::optional<std::string> ContentBaseURLProblem(std::string_view baseURL);
  // Takes the folder ("/" appended when missing) unless ContentBaseURLProblem objects: then false, and
  // the address in use stays.
  static bool SetContentBaseURL(std::string baseURL);

 protected:
  void LoadInAwake() override { Initialize(); }
};

}  // namespace Ryzo::Scripts::Audio
