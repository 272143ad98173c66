#include "app/RunFolders.h"

#include <filesystem>

#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"

namespace app {

void UseRunFolders(const CommandLine& line) {
  const std::filesystem::path assets = line.Value("assets").value_or(PH_SOURCE_ASSETS);
  engine::Paths::SetAssetsPath(assets);
  // The songs the composer generates live in the build tree beside the shipped data assets.
  engine::Resources::SetRoots({assets, PH_BUILD_ASSETS});
  if (const auto dataDir = line.Value("data-dir")) {
    engine::Paths::SetPersistentDataPath(*dataDir);
    engine::PlayerPrefs::OpenShared(engine::Paths::PersistentDataPath() / "prefs.sqlite");
  }
}

}  // namespace app
