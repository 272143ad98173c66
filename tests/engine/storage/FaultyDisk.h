#pragma once
// A disk that fails on demand, for the storage tests: while a FaultyDisk lives it is SQLite's default
// file system, passing every call through to the real one except that files inside its folder answer
// with the failure set. The failure can change at any moment, so a test can "free the disk" mid-session.
// Tests run as root, where a mode-000 file still reads; injecting the answers is what shows the faults.
#include <filesystem>

namespace testing_storage {

enum class DiskFault {
  None,
  Full,        // writes answer SQLITE_FULL, growing the WAL index answers SQLITE_IOERR_SHMSIZE (as ENOSPC does)
  IoError,     // reads, writes and syncs answer an I/O error (a failing disk)
  CantOpen,    // opening answers SQLITE_CANTOPEN (what EACCES gives)
  Permission,  // opening answers SQLITE_PERM
};

class FaultyDisk {
 public:
  // Only one at a time; every connection opened while it lives must be closed before it dies.
  explicit FaultyDisk(std::filesystem::path folder, DiskFault fault = DiskFault::None);
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  void Set(DiskFault fault);
};

}  // namespace testing_storage
