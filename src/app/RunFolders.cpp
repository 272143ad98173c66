#include "app/RunFolders.h"

#include <filesystem>
#include <vector>

#include "audio/SongList.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace app {

void UseAssetFolders(const CommandLine& line) {
  std::vector<std::filesystem::path> roots;
  if (const auto assets = line.Value("assets")) roots.emplace_back(*assets);
  // A folder given with --assets overrides single files; whatever it lacks comes from the shipped data,
  // and the songs the composer generates live in the build tree.
  roots.emplace_back(PH_SOURCE_ASSETS);
  roots.emplace_back(PH_BUILD_ASSETS);
  engine::Paths::SetAssetsPath(roots.front());
  engine::Resources::SetRoots(std::move(roots));
}

bool UseRunFolders(const CommandLine& line, Progress progress, std::string& error) {
  using Ryzo::Scripts::Audio::SongList;
  if (const auto url = line.Value("content-url")) {
    if (const auto problem = SongList::ContentBaseURLProblem(*url)) {
      error = "--content-url " + *url + ": " + *problem;
      return false;
    }
    SongList::SetContentBaseURL(*url);
  }
  if (const auto assets = line.Value("assets"); assets && !engine::Files::DirectoryExists(*assets)) {
    error = "--assets " + *assets + ": not a folder";
    return false;
  }
  UseAssetFolders(line);
  const auto dataDir = line.Value("data-dir");
  if (dataDir) engine::Paths::SetPersistentDataPath(*dataDir);
  if (dataDir || progress == Progress::Saved)
    engine::PlayerPrefs::OpenShared(engine::Paths::PersistentDataPath() / "prefs.sqlite");
  return true;
}

}  // namespace app
