/*
 * Resolves the data and assets folders from one function-local state shared by all the calls. The
 * persistent path is worked out on first request unless one was set earlier, and a flag beside it
 * records whether its folder has been created. Subfolders are built on top of that path and
 * created on each request.
 */
#include "engine/storage/Paths.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct State {
  std::optional<fs::path> persistent;
  bool persistentReady = false;
  fs::path assets;
};

State& Current() {
  static State state;
  return state;
}

std::optional<std::string> RealEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as unset.
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

fs::path Paths::DefaultPersistentDataPath(const std::function<std::optional<std::string>(const char*)>& getenv) {
  auto env = getenv ? getenv : RealEnv;
  // XDG asks that a relative value be ignored.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
    return fs::path(*xdg) / "pulsehop";
  if (auto home = env("HOME"); home && !home->empty()) return fs::path(*home) / ".local" / "share" / "pulsehop";
  return fs::current_path() / ".pulsehop";
}

const fs::path& Paths::PersistentDataPath() {
  State& state = Current();
  if (!state.persistent) state.persistent = DefaultPersistentDataPath();
  if (!state.persistentReady) {
    // A failed creation leaves the flag false, so the next call tries again and logs again; the
    // path is returned either way.
    state.persistentReady = Files::CreateDirectories(*state.persistent);
    if (!state.persistentReady) Debug::LogError("Cannot create the data folder " + state.persistent->string() + ".");
  }
  return *state.persistent;
}

void Paths::SetPersistentDataPath(fs::path path) {
  State& state = Current();
  state.persistent = std::move(path);
  // The new path has not been created yet, so the next PersistentDataPath call must do it.
  state.persistentReady = false;
}

const fs::path& Paths::AssetsPath() { return Current().assets; }

void Paths::SetAssetsPath(fs::path path) { Current().assets = std::move(path); }

fs::path Paths::DataFolder(const fs::path& relative) {
  fs::path folder = PersistentDataPath() / relative;
  if (!Files::CreateDirectories(folder)) Debug::LogError("Cannot create the data folder " + folder.string() + ".");
  return folder;
}

}  // namespace engine
