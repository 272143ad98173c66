/*
 * Keeps the song catalogue in one static state that all SongList calls share.
 * GetListSongDescriptions gathers the descriptions, Initialize turns them into SongInfo entries,
 * and the lookups read the result. Download addresses are fixed while Initialize builds the
 * entries, so a new content base address has to be set before it to reach them.
 */
#include "audio/SongList.h"

#include <algorithm>
#include <cctype>

#include "audio/ImportedSongs.h"
#include "audio/SongID.h"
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

// Created on first use, so the content address can be set before a SongList component exists.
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
    // The id names files in the archive folder: anything that could reach outside it stays out.
    if (!SongID::Check(authored.AssetID(), authored.sourceFile.empty() ? "a song description" : authored.sourceFile))
      continue;
    // Worked on as a copy, so derived addresses do not end up in songDescriptions and a later
    // Initialize derives them afresh from the base address then in use.
    SongDescription description = authored;
    if (!description.IsBuiltin() && !description.IsImported() && description.URLPathFullSong().empty() && description.URLPathDemo().empty()) {
      description.SetupPathURL(ContentBaseURL());
    }
    auto song = std::make_shared<SongInfo>();
    song->Initialize(description);
    songs.push_back(std::move(song));
  }
  // Replaces the whole list: a song added through AddSong stays only if songDescriptions names it
  // too.
  State().songs = std::move(songs);
  State().built = true;
}

bool SongList::AddSong(const SongDescription& description) {
  if (!SongID::Check(description.AssetID(), "an added song")) return false;
  auto song = std::make_shared<SongInfo>();
  song->Initialize(description);
  auto& songs = State().songs;
  const auto same = std::ranges::find_if(songs, [&](const auto& s) { return s->AssetID() == description.AssetID(); });
  // Replacing in place keeps the song's position; whoever still holds the old shared_ptr keeps the
  // old entry.
  if (same != songs.end())
    *same = std::move(song);
  else
    songs.push_back(std::move(song));
  return true;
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
  // Drawing again whenever the playing song comes up leaves the others equally likely: with four
  // songs, each of the other three has a chance of one in three.
  while (true) {
    const auto& song =
        songs[static_cast<std::size_t>(engine::PlatformRandom::Range(0, static_cast<int>(songs.size())))];
    if (song->AssetID() != playing) return song;
  }
}

void SongList::GetListSongDescriptions() {
  songDescriptions.clear();
  for (auto& loaded : engine::Resources::LoadAll<SongDescription>("Songs")) {
    // Lets Initialize name the file when it refuses the id.
    loaded.asset.sourceFile = loaded.path;
    songDescriptions.push_back(std::move(loaded.asset));
  }
  // Imported songs come last, so on a shared id GetSongWithAssetID finds the built-in resource's
  // song first.
  for (SongDescription& imported : ImportedSongs::Descriptions()) songDescriptions.push_back(std::move(imported));
}

const std::string& SongList::ContentBaseURL() { return State().contentBaseURL; }

std::optional<std::string> SongList::ContentBaseURLProblem(std::string_view baseURL) {
  // Only the address is lowered, so the scheme passed in must be lower case.
  const auto startsWith = [baseURL](std::string_view scheme) {
    return baseURL.size() >= scheme.size() &&
           std::ranges::equal(baseURL.substr(0, scheme.size()), scheme,
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  std::size_t hostStart = 0;
  if (startsWith("http://")) {
    hostStart = 7;
  } else if (startsWith("https://")) {
    hostStart = 8;
  } else {
    return "it is not an http:// or https:// address";
  }
  const std::string_view host = baseURL.substr(hostStart, baseURL.find('/', hostStart) - hostStart);
  if (host.empty() || host.front() == ':' || host.front() == '@') return "it names no host";
  for (const char c : baseURL) {
    // Unsigned, so bytes above 0x7F do not turn negative and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return "it holds a blank or a control character";
    if (c == '?' || c == '#') return "it holds a query or a fragment, which the song's file name would follow";
  }
  return std::nullopt;
}

bool SongList::SetContentBaseURL(std::string baseURL) {
  if (const auto problem = ContentBaseURLProblem(baseURL)) {
    engine::Debug::LogError("Content address " + baseURL + " refused: " + *problem + ".");
    return false;
  }
  // An accepted address has a scheme and a host, so it is not empty and back() is valid.
  if (baseURL.back() != '/') baseURL += '/';
  State().contentBaseURL = std::move(baseURL);
  return true;
}

}  // namespace Ryzo::Scripts::Audio
