#pragma once
// File helpers for the game's own data. Every function reports failure instead of throwing, so a bad disk
// or a missing folder never takes a frame down.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Outcome of a write: empty error means it worked.
struct FileResult {
  std::string error;
  bool Ok() const { return error.empty(); }
  explicit operator bool() const { return Ok(); }
};

class Files {
 public:
  static bool Exists(const std::filesystem::path& path);  // a regular file (or a link to one)
  static bool DirectoryExists(const std::filesystem::path& path);
  // Creates the folder and its parents; true when it exists afterwards.
  static bool CreateDirectories(const std::filesystem::path& path);
  // Removes a file; a missing file is no error. False only when it exists and could not be removed.
  static bool Delete(const std::filesystem::path& path);
  static std::optional<Bytes> ReadAll(const std::filesystem::path& path);
  static std::optional<std::string> ReadText(const std::filesystem::path& path);
  // Replaces the file whole: readers see the old content or the new one, never a mix, even after a crash.
  static FileResult WriteReplace(const std::filesystem::path& path, std::span<const std::uint8_t> data);
  static FileResult WriteReplace(const std::filesystem::path& path, std::string_view text);
};

// A file written through a temporary sibling that takes the target's name only on Commit(). Dropping it
// uncommitted removes the temporary and leaves any previous file untouched.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::filesystem::path target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool IsOpen() const { return _fd >= 0; }
  const std::string& Error() const { return _error; }
  // The temporary file being written, so it can be checked before Commit; empty once spent.
  const std::filesystem::path& TempPath() const { return _temp; }
  bool Write(std::span<const std::uint8_t> data);
  // Flushes to disk and renames over the target; the object is spent afterwards.
  FileResult Commit();
  void Discard();

 private:
  void Fail(const std::string& what);

  std::filesystem::path _target;
  std::filesystem::path _temp;
  int _fd = -1;
  std::string _error;
};

}  // namespace engine
