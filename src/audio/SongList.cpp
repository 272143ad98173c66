#include "audio/SongList.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/PlatformRandom.h"
#include "engine/storage/Resources.h"
#include "manager/GamePref.h"

namespace Ryzo::Scripts::Audio {
namespace {

struct Catalogue {
  std::vector<std::shared_ptr<SongInfo>> songs;
  bool built = false;
  std::string contentBaseURL{SongList::kDefaultContentBaseURL};
};

Catalogue& State() {
  static Catalogue catalogue;
  return catalogue;
}

}  // namespace

const std::vector<std::shared_ptr<SongInfo>>& SongList::SongInfos() { return State().songs; }
bool SongList::IsBuilt() { return State().built; }

void SongList::Initialize() {
  std::vector<std::shared_ptr<SongInfo>> songs;
  for (const SongDescription& authored : songDescriptions) {
    if (!SongDescription::IsSafeAssetID(authored.AssetID())) {
      // The id names files in the archive folder: anything that could reach outside it stays out.
      engine::Debug::LogError("Song description refused: its asset id may only hold letters, digits, blanks, "
                              "\"-\", \"_\" and \".\".");
      continue;
    }
    SongDescription description = authored;
    if (!description.IsBuiltin() && description.URLPathFullSong().empty() && description.URLPathDemo().empty()) {
      description.SetupPathURL(ContentBaseURL());
    }
    auto song = std::make_shared<SongInfo>();
    song->Initialize(description);
    songs.push_back(std::move(song));
  }
  State().songs = std::move(songs);
  State().built = true;
}

std::shared_ptr<SongInfo> SongList::GetSongWithAssetID(std::string_view assetID) {
  for (const auto& song : State().songs)
    if (song->AssetID() == assetID) return song;
  return nullptr;
}

std::shared_ptr<SongInfo> SongList::GetRandomSong() {
  const auto& songs = State().songs;
  const std::string playing = Manager::GamePref::PlayingSongID();
  // Redrawing would never end without another song to land on.
  const bool anyOther = std::ranges::any_of(songs, [&](const auto& song) { return song->AssetID() != playing; });
  if (!anyOther) return nullptr;
  while (true) {
    const auto& song = songs[static_cast<std::size_t>(engine::PlatformRandom::Range(0, static_cast<int>(songs.size())))];
    if (song->AssetID() != playing) return song;
  }
}

void SongList::GetListSongDescriptions() {
  songDescriptions.clear();
  for (auto& loaded : engine::Resources::LoadAll<SongDescription>("Songs")) songDescriptions.push_back(std::move(loaded.asset));
}

const std::string& SongList::ContentBaseURL() { return State().contentBaseURL; }

void SongList::SetContentBaseURL(std::string baseURL) {
  if (!baseURL.empty() && baseURL.back() != '/') baseURL += '/';
  State().contentBaseURL = std::move(baseURL);
}

}  // namespace Ryzo::Scripts::Audio
