#pragma once
// Where the game keeps things: the player's persistent data folder and the built-in assets folder. Set once
// by the app from its options; every folder is created on first use.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Paths {
 public:
  // $XDG_DATA_HOME/pulsehop, else $HOME/.local/share/pulsehop; getenv is a parameter so tests can feed it.
  static std::filesystem::path DefaultPersistentDataPath(
      const std::function<std::optional<std::string>(const char*)>& getenv = {});

  // The persistent data folder (--data-dir, or the default), created if missing.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  // The built-in assets folder (--assets); empty until the app sets it.
  static const std::filesystem::path& AssetsPath();
  static void SetAssetsPath(std::filesystem::path path);

  // A folder below the persistent data folder, created if missing ("Music Game").
  static std::filesystem::path DataFolder(const std::filesystem::path& relative);
};

}  // namespace engine
