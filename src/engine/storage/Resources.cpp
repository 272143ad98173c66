/*
 * Looks up asset files by relative path across an ordered list of root folders, where earlier
 * roots take precedence. Single lookups return the first hit of a search that collects up to one
 * file per root, while listings walk each root and merge the results by relative name. The roots
 * and the set of error lines already logged are process-wide, and setting new roots clears that
 * set.
 */
#include "engine/storage/Resources.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::vector<fs::path>& TheRoots() {
  static std::vector<fs::path> roots;
  return roots;
}

// Every settings lookup reads the whole folder again; a broken file is still worth one line.
std::set<std::string>& Reported() {
  static std::set<std::string> lines;
  return lines;
}

// Asset paths come from shipped data, but a path that climbs out of its root is never what an author meant.
bool IsInsideRoot(const fs::path& relative) {
  if (relative.empty() || relative.has_root_path()) return false;
  // Whole path parts are compared, so songs/../a is refused while songs/a..b is accepted.
  return std::ranges::none_of(relative, [](const fs::path& part) { return part == ".."; });
}

bool HasExtension(const fs::path& file, std::span<const std::string_view> extensions) {
  std::string extension = file.extension().string();
  // An empty entry accepts every file, but an empty list accepts none, unlike in FindFiles, where
  // it means the path is already complete.
  return std::ranges::any_of(extensions,
                             [&](std::string_view wanted) { return wanted.empty() || wanted == extension; });
}

}  // namespace

void Resources::SetRoots(std::vector<fs::path> roots) {
  TheRoots() = std::move(roots);
  // Errors seen under the old roots may be logged once more under the new ones.
  Reported().clear();
}

void Resources::ReportError(const std::string& error) {
  std::size_t start = 0;
  while (start < error.size()) {
    // The last line has no newline, so npos is cut down to the size. For "a\nb" the lines span 0
    // to 1 and 2 to 3, and the next start, 4, ends the loop.
    const std::size_t end = std::min(error.find('\n', start), error.size());
    std::string line = error.substr(start, end - start);
    if (Reported().insert(line).second) Debug::LogError(line);
    start = end + 1;
  }
}

const std::vector<fs::path>& Resources::Roots() { return TheRoots(); }

std::optional<fs::path> Resources::FindFile(std::string_view path, std::span<const std::string_view> extensions) {
  auto files = FindFiles(path, extensions);
  if (files.empty()) return std::nullopt;
  return files.front();
}

std::vector<fs::path> Resources::FindFiles(std::string_view path, std::span<const std::string_view> extensions) {
  std::vector<fs::path> files;
  fs::path relative(path);
  if (!IsInsideRoot(relative)) return files;
  // No extensions: the path names the file whole.
  bool named = extensions.empty() ||
               std::ranges::any_of(extensions, [&](std::string_view e) { return !e.empty() && path.ends_with(e); });
  for (const fs::path& root : TheRoots()) {
    // A name that already carries a listed extension is tried as it stands first; if that fails,
    // the extensions are still appended below.
    if (named && Files::Exists(root / relative)) {
      files.push_back(root / relative);
      continue;
    }
    for (std::string_view extension : extensions) {
      // Appended as text and not through replace_extension, which would turn level.1 into
      // level.json instead of level.1.json.
      fs::path candidate = root / (std::string(path) + std::string(extension));
      if (Files::Exists(candidate)) {
        files.push_back(std::move(candidate));
        // The order of the extensions is their priority, and a root contributes one file at most.
        break;
      }
    }
  }
  return files;
}

std::vector<std::pair<std::string, fs::path>> Resources::ListFiles(std::string_view folder,
                                                                   std::span<const std::string_view> extensions,
                                                                   bool withSubfolders) {
  // The map sorts the result by name, so it does not depend on the order in which the file system
  // lists entries.
  std::map<std::string, fs::path> found;
  fs::path relativeFolder(folder);
  if (!folder.empty() && !IsInsideRoot(relativeFolder)) return {};
  for (const fs::path& root : TheRoots()) {
    std::error_code ec;
    fs::path start = folder.empty() ? root : root / relativeFolder;
    if (!fs::is_directory(start, ec)) continue;
    for (fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      const fs::path& file = it->path();
      std::error_code entryError;  // apart from ec, which ends the walk
      // Hidden files are temporaries of a write in progress.
      if (file.filename().string().starts_with(".")) {
        // Skipping the entry alone would still let the walk descend into a hidden folder.
        if (it->is_directory(entryError)) it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory(entryError) && !withSubfolders) it.disable_recursion_pending();
      if (!it->is_regular_file(entryError)) continue;
      if (!HasExtension(file, extensions)) continue;
      // The key is relative to the root and not to the listed folder, as in songs/a.json.
      // try_emplace keeps an existing entry, so the earlier root wins over a later one with the
      // same name.
      found.try_emplace(file.lexically_relative(root).generic_string(), file);
    }
  }
  return {found.begin(), found.end()};
}

std::string Resources::DisplayName(const fs::path& file, std::string_view path) {
  fs::path relative(path);
  // For a file a.json, both songs/a and songs/a.json are shown as songs/a.json.
  if (relative.extension() == file.extension()) return relative.generic_string();
  return relative.generic_string() + file.extension().string();
}

}  // namespace engine
