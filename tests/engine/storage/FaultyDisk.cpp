/*
 * Puts a copy of SQLite's default file system in front of the real one, so that chosen calls fail
 * on command. The constructor registers the copy as the default; from then on FaultyOpen wraps
 * each file it opens and hands SQLite the Faulty methods, which either answer with a failure or
 * forward to the real file. Both sides meet in one global state, since SQLite calls back through
 * plain function pointers. The destructor undoes this and frees the state for the next disk.
 */
#include "engine/storage/FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

#include "engine/core/Assert.h"

namespace testing_storage {
namespace {

// The shim's state: one disk at a time, read by every call of every wrapped file.
struct FaultyDiskState {
  // Also marks the state as taken: null while no FaultyDisk lives.
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs shim{};
  sqlite3_io_methods methods{};
  std::string folder;
  // Atomic because Set may run on one thread while SQLite works on another.
  std::atomic<DiskFault> fault{DiskFault::None};
};
FaultyDiskState gFaultyDisk;

// A wrapped file: our header, then the real file's own storage.
struct FaultyFile {
  // Must stay first: SQLite only holds a sqlite3_file pointer, and the casts rely on both starting
  // at the same address.
  sqlite3_file base;
  bool inFolder;
};

// With 8-byte pointers the header is 8 bytes for base plus 1 for the flag, padded to 16, so the
// real file begins at byte 16 of the block SQLite allocated.
sqlite3_file* RealFile(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<FaultyFile*>(file) + 1);
}

// The failure a call of this kind answers on this file now, or SQLITE_OK to pass it through.
int Answer(sqlite3_file* file, int onFull, int onIoError) {
  if (!reinterpret_cast<FaultyFile*>(file)->inFolder) return SQLITE_OK;
  switch (gFaultyDisk.fault.load()) {
    case DiskFault::Full:
      return onFull;
    case DiskFault::IoError:
      return onIoError;
    // CantOpen and Permission strike in FaultyOpen alone, so a file that is already open goes on
    // working.
    default:
      return SQLITE_OK;
  }
}

// Forwarded under every fault, so the real handle is released even on a failing disk.
int FaultyClose(sqlite3_file* file) { return RealFile(file)->pMethods->xClose(RealFile(file)); }

int FaultyRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  // SQLITE_OK is 0, so only a failure takes this branch. A full disk can still be read.
  if (int rc = Answer(file, SQLITE_OK, SQLITE_IOERR_READ)) return rc;
  return RealFile(file)->pMethods->xRead(RealFile(file), out, amount, offset);
}

int FaultyWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  // Returning before the real write leaves the file's bytes as they were.
  if (int rc = Answer(file, SQLITE_FULL, SQLITE_IOERR_WRITE)) return rc;
  return RealFile(file)->pMethods->xWrite(RealFile(file), data, amount, offset);
}

int FaultyTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (int rc = Answer(file, SQLITE_OK, SQLITE_IOERR_TRUNCATE)) return rc;
  return RealFile(file)->pMethods->xTruncate(RealFile(file), size);
}

int FaultySync(sqlite3_file* file, int flags) {
  if (int rc = Answer(file, SQLITE_OK, SQLITE_IOERR_FSYNC)) return rc;
  return RealFile(file)->pMethods->xSync(RealFile(file), flags);
}

int FaultyFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return RealFile(file)->pMethods->xFileSize(RealFile(file), size);
}
int FaultyLock(sqlite3_file* file, int level) { return RealFile(file)->pMethods->xLock(RealFile(file), level); }
int FaultyUnlock(sqlite3_file* file, int level) { return RealFile(file)->pMethods->xUnlock(RealFile(file), level); }
int FaultyCheckReservedLock(sqlite3_file* file, int* out) {
  return RealFile(file)->pMethods->xCheckReservedLock(RealFile(file), out);
}
int FaultyFileControl(sqlite3_file* file, int op, void* arg) {
  return RealFile(file)->pMethods->xFileControl(RealFile(file), op, arg);
}
int FaultySectorSize(sqlite3_file* file) { return RealFile(file)->pMethods->xSectorSize(RealFile(file)); }
int FaultyDeviceCharacteristics(sqlite3_file* file) {
  return RealFile(file)->pMethods->xDeviceCharacteristics(RealFile(file));
}

int FaultyShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
  // The unix file system grows the index by writing to it, which a full disk refuses.
  if (int rc = Answer(file, extend ? SQLITE_IOERR_SHMSIZE : SQLITE_OK, SQLITE_IOERR_SHMMAP)) return rc;
  return RealFile(file)->pMethods->xShmMap(RealFile(file), page, pageSize, extend, out);
}
int FaultyShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return RealFile(file)->pMethods->xShmLock(RealFile(file), offset, n, flags);
}
void FaultyShmBarrier(sqlite3_file* file) { RealFile(file)->pMethods->xShmBarrier(RealFile(file)); }
int FaultyShmUnmap(sqlite3_file* file, int deleteFlag) {
  return RealFile(file)->pMethods->xShmUnmap(RealFile(file), deleteFlag);
}
int FaultyFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return RealFile(file)->pMethods->xFetch(RealFile(file), offset, amount, out);
}
int FaultyUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return RealFile(file)->pMethods->xUnfetch(RealFile(file), offset, page);
}

int FaultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapped = reinterpret_cast<FaultyFile*>(file);
  // Cleared first, so that an open refused below leaves no methods and SQLite does not try to
  // close a file that was never opened.
  wrapped->base.pMethods = nullptr;
  // SQLite passes a null name for temporary files; these count as outside the folder.
  wrapped->inFolder = name && std::string_view(name).starts_with(gFaultyDisk.folder);
  if (wrapped->inFolder) {
    if (gFaultyDisk.fault == DiskFault::CantOpen) return SQLITE_CANTOPEN;
    if (gFaultyDisk.fault == DiskFault::Permission) return SQLITE_PERM;
  }
  int rc = gFaultyDisk.real->xOpen(gFaultyDisk.real, name, RealFile(file), flags, outFlags);
  // SQLite closes a file through its methods whenever they are set, even after a failed open.
  if (RealFile(file)->pMethods) wrapped->base.pMethods = &gFaultyDisk.methods;
  return rc;
}

}  // namespace

FaultyDisk::FaultyDisk(std::filesystem::path folder, DiskFault fault) {
  PH_ASSERT(!gFaultyDisk.real, "one faulty disk at a time");
  sqlite3_initialize();
  gFaultyDisk.real = sqlite3_vfs_find(nullptr);
  gFaultyDisk.folder = folder.string();
  gFaultyDisk.fault = fault;

  sqlite3_vfs& shim = gFaultyDisk.shim;
  // Whatever is not replaced below, such as deleting files or checking access, keeps the real
  // function.
  shim = *gFaultyDisk.real;
  shim.pNext = nullptr;
  shim.zName = "pulsehop-faulty-disk";
  // SQLite allocates this many bytes per file, so it must cover our header and the real file
  // behind it.
  shim.szOsFile = static_cast<int>(sizeof(FaultyFile)) + gFaultyDisk.real->szOsFile;
  shim.xOpen = FaultyOpen;

  sqlite3_io_methods& methods = gFaultyDisk.methods;
  methods = {};
  // Version 3 tells SQLite that the shared memory and fetch entries are present; WAL mode needs
  // the former.
  methods.iVersion = 3;
  methods.xClose = FaultyClose;
  methods.xRead = FaultyRead;
  methods.xWrite = FaultyWrite;
  methods.xTruncate = FaultyTruncate;
  methods.xSync = FaultySync;
  methods.xFileSize = FaultyFileSize;
  methods.xLock = FaultyLock;
  methods.xUnlock = FaultyUnlock;
  methods.xCheckReservedLock = FaultyCheckReservedLock;
  methods.xFileControl = FaultyFileControl;
  methods.xSectorSize = FaultySectorSize;
  methods.xDeviceCharacteristics = FaultyDeviceCharacteristics;
  methods.xShmMap = FaultyShmMap;
  methods.xShmLock = FaultyShmLock;
  methods.xShmBarrier = FaultyShmBarrier;
  methods.xShmUnmap = FaultyShmUnmap;
  methods.xFetch = FaultyFetch;
  methods.xUnfetch = FaultyUnfetch;
  sqlite3_vfs_register(&shim, 1);
}

FaultyDisk::~FaultyDisk() {
  // The real file system becomes the default before the shim goes, so the choice of a new default
  // is not left to SQLite.
  sqlite3_vfs_register(gFaultyDisk.real, 1);
  sqlite3_vfs_unregister(&gFaultyDisk.shim);
  gFaultyDisk.real = nullptr;
  gFaultyDisk.fault = DiskFault::None;
}

void FaultyDisk::Set(DiskFault fault) { gFaultyDisk.fault = fault; }

}  // namespace testing_storage
