/*
 * Reads files whole and replaces them in one step, reporting failure through return values. Both
 * read calls share one template that measures the stream and then fills a container in a single
 * read. Writes go through a temporary beside the target: the constructor creates it, Write appends
 * to it, and Commit flushes, closes and renames it, in that order. A descriptor of -1 and an empty
 * temporary path mean nothing is left to clean up, so Discard can run after any outcome.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// Makes a rename durable: the new directory entry must reach the disk too.
void SyncDirectory(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

template <class Container>
std::optional<Container> ReadInto(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which the cast below would turn into a huge size.
  if (size < 0) return std::nullopt;
  in.seekg(0, std::ios::beg);
  Container data(static_cast<size_t>(size), 0);
  // An empty file skips the read and comes back as an empty container, distinct from nullopt; a
  // file that shrank since it was measured fails here.
  if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
  return data;
}

}  // namespace

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool Files::Delete(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !ec;
}

std::optional<Bytes> Files::ReadAll(const fs::path& path) { return ReadInto<Bytes>(path); }

std::optional<std::string> Files::ReadText(const fs::path& path) { return ReadInto<std::string>(path); }

FileResult Files::WriteReplace(const fs::path& path, std::span<const std::uint8_t> data) {
  ReplacingFile file(path);
  if (!file.Write(data)) return {file.Error()};
  return file.Commit();
}

FileResult Files::WriteReplace(const fs::path& path, std::string_view text) {
  return WriteReplace(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

ReplacingFile::ReplacingFile(fs::path target) : _target(std::move(target)) {
  // A hidden sibling, so the rename stays inside one file system and listings skip it.
  std::string name = ".";
  name += _target.filename().string();
  name += ".tmp-XXXXXX";
  std::string pattern = (_target.parent_path() / name).string();
  // mkstemp writes the chosen name back into the pattern, which for save/a.txt starts as
  // save/.a.txt.tmp-XXXXXX.
  _fd = ::mkstemp(pattern.data());
  if (_fd < 0) {
    _error = "cannot create a temporary file beside " + _target.string() + ": " + ErrnoText();
    return;
  }
  _temp = pattern;
  ::fchmod(_fd, 0644);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Fail(const std::string& what) {
  // Saved first, as building the message may change errno; the message in turn must be built
  // before Discard clears the temporary's name.
  int err = errno;
  _error = what + " " + _temp.string() + ": " + std::strerror(err);
  Discard();
}

bool ReplacingFile::Write(std::span<const std::uint8_t> data) {
  if (_fd < 0) {
    if (_error.empty()) _error = "file already closed";
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    // The kernel may take fewer bytes than offered: if 4 of 10 go through, the next call offers
    // the remaining 6.
    ssize_t n = ::write(_fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("cannot write");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

FileResult ReplacingFile::Commit() {
  if (_fd < 0) return {_error.empty() ? "file already closed" : _error};
  // Without a flush before the rename, a crash could leave the target's name on a file whose data
  // never reached the disk.
  if (::fsync(_fd) != 0) {
    Fail("cannot flush");
    return {_error};
  }
  int fd = _fd;
  // Given up before the close, so that Discard, called by Fail, does not close the same number
  // again.
  _fd = -1;
  if (::close(fd) != 0) {
    Fail("cannot close");
    return {_error};
  }
  if (::rename(_temp.c_str(), _target.c_str()) != 0) {
    Fail("cannot rename into " + _target.string() + " from");
    return {_error};
  }
  _temp.clear();
  SyncDirectory(_target.parent_path());
  return {};
}

void ReplacingFile::Discard() {
  if (_fd >= 0) {
    ::close(_fd);
    _fd = -1;
  }
  if (!_temp.empty()) {
    ::unlink(_temp.c_str());
    _temp.clear();
  }
}

}  // namespace engine
