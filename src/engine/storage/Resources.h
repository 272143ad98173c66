#pragma once
// The built-in assets. Paths are relative ("Songs/Neon Tide - Kaiyo Lane"), without extension: the type
// asked for picks the extensions (AssetLoader<T>). Roots are searched in order and the first root holding
// a path wins, so a folder laid over the shipped assets and the build tree's generated ones read as one
// folder. A file that does not decode is reported once per run, one error line naming it, and the same
// path in a later root is used instead (an --assets folder's broken copy falls back to the shipped one).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Asset.h"
#include "engine/storage/BackgroundLoads.h"

namespace engine {

template <class T>
struct LoadedAsset {
  std::string path;  // relative to its root, with extension
  std::string name;  // file name without folder and extension, as assets are named
  T asset;
};

class Resources {
 public:
  // Also forgets which broken files were reported.
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots();

  // The file an asset path resolves to, trying each extension in each root.
  static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                       std::span<const std::string_view> extensions);
  template <class T>
  static std::optional<std::filesystem::path> Find(std::string_view path) {
    return FindFile(path, AssetLoader<T>::Extensions());
  }
  // Every file an asset path resolves to, one a root at most, first root first.
  static std::vector<std::filesystem::path> FindFiles(std::string_view path,
                                                      std::span<const std::string_view> extensions);

  // At once, on the calling thread. None when no root holds a file that decodes.
  template <class T>
  static std::optional<T> Load(std::string_view path) {
    std::string error;
    auto value = LoadFirst<T>(FindFiles(path, AssetLoader<T>::Extensions()), path, error);
    if (!error.empty()) ReportError(error);
    return value;
  }

  // On a worker; onDone runs from BackgroundLoads::Poll() on the main thread. A missing file finishes
  // with no result and no log line, as Load does.
  template <class T>
  static std::shared_ptr<AsyncLoad<T>> LoadAsync(std::string_view path,
                                                 std::function<void(AsyncLoad<T>&)> onDone = {}) {
    auto files = FindFiles(path, AssetLoader<T>::Extensions());
    std::string name(path);
    return BackgroundLoads::Start<T>(
        [files = std::move(files), name](LoadHandle& load, std::string& error) {
          auto value = LoadFirst<T>(files, name, error);
          load.SetProgress(1.0f);
          return value;
        },
        [onDone = std::move(onDone)](AsyncLoad<T>& load) {
          if (!load.Error().empty()) ReportError(load.Error());
          if (onDone) onDone(load);
        });
  }

  // Every asset of type T in a folder ("" for the roots), with its subfolders unless told otherwise,
  // sorted by path. Files that fail to decode log their line and are left out.
  template <class T>
  static std::vector<LoadedAsset<T>> LoadAll(std::string_view folder, bool withSubfolders = true) {
    std::vector<LoadedAsset<T>> loaded;
    for (const auto& [relative, file] : ListFiles(folder, AssetLoader<T>::Extensions(), withSubfolders)) {
      std::string error;
      if (auto value = LoadFirst<T>(FindFiles(relative, {}), relative, error))
        loaded.push_back({relative, file.stem().string(), std::move(*value)});
      if (!error.empty()) ReportError(error);
    }
    return loaded;
  }

  // (relative path with extension, file) for every file in folder with one of the extensions, first
  // root winning, sorted by relative path.
  static std::vector<std::pair<std::string, std::filesystem::path>> ListFiles(
      std::string_view folder, std::span<const std::string_view> extensions, bool withSubfolders = true);

 private:
  // The first of the files that decodes; error holds the lines of those that did not, one a line.
  template <class T>
  static std::optional<T> LoadFirst(const std::vector<std::filesystem::path>& files, std::string_view path,
                                    std::string& error) {
    for (const std::filesystem::path& file : files) {
      std::string problem;
      auto value = LoadFrom<T>(file, path, problem);
      if (!problem.empty()) error += (error.empty() ? "" : "\n") + problem;
      if (value) return value;
    }
    return std::nullopt;
  }
  // Logs each line of LoadFirst's error once until the roots change.
  static void ReportError(const std::string& error);

  template <class T>
  static std::optional<T> LoadFrom(const std::optional<std::filesystem::path>& file, std::string_view path,
                                   std::string& error) {
    if (!file) return std::nullopt;
    auto bytes = Files::ReadAll(*file);
    std::string shown = DisplayName(*file, path);
    if (!bytes) {
      error = "Resources: cannot read " + shown + ".";
      return std::nullopt;
    }
    std::string problem;
    auto value = AssetLoader<T>::Decode(AssetSource{shown, *bytes}, problem);
    if (!value) error = "Resources: " + shown + ": " + (problem.empty() ? "cannot be decoded" : problem);
    return value;
  }
  // The asset's path with the extension the file has, as log lines name it.
  static std::string DisplayName(const std::filesystem::path& file, std::string_view path);
};

}  // namespace engine
