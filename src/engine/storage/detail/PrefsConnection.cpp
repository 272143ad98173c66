#include "engine/storage/detail/PrefsConnection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine::detail {
namespace {

// How long a start waits for another process that is creating or writing the store.
constexpr auto kPrefsOpenWait = std::chrono::seconds(5);

// No declared type on value: SQLite then keeps each value's own type, which GetInt/GetFloat check.
constexpr const char* kPrefsSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::string OnOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

PrefsConnection::~PrefsConnection() {
  for (sqlite3_stmt* statement : {get, set, remove, removeAll}) sqlite3_finalize(statement);
  sqlite3_close_v2(db);
}

std::unique_ptr<PrefsConnection> PrefsConnection::Connect(const std::string& location, PrefsWait wait,
                                                          PrefsFailure& failure) {
  const auto deadline = std::chrono::steady_clock::now() + kPrefsOpenWait;
  for (;;) {
    auto connection = std::make_unique<PrefsConnection>();
    if (connection->Open(location, wait == PrefsWait::No ? 0 : kPrefsBusyWaitMs, failure)) return connection;
    // Two first starts at once: the one that finds the other creating the file is told "busy" at once,
    // without the busy wait (SQLite refuses to wait where two would wait on each other), so it tries again.
    const bool busy = failure.code == SQLITE_BUSY || failure.code == SQLITE_LOCKED;
    if (!busy || wait == PrefsWait::No || std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool PrefsConnection::Open(const std::string& location, int busyWaitMs, PrefsFailure& failure) {
  auto fail = [&] {
    failure.code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
    failure.text = ErrorText(db);
    failure.damaged = failure.code == SQLITE_CORRUPT || failure.code == SQLITE_NOTADB;
    return false;
  };
  if (sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return fail();
  // Another store on the same file may be mid-commit; wait briefly rather than fail the write.
  sqlite3_busy_timeout(db, busyWaitMs);
  if (!Query(db, "PRAGMA journal_mode=WAL")) return fail();
  // NORMAL in WAL mode: a commit is in the journal when the call returns (safe against a killed
  // process); only a power cut may lose the last commits.
  if (!Query(db, "PRAGMA synchronous=NORMAL")) return fail();
  std::string check;
  if (!Query(db, "PRAGMA quick_check", &check)) return fail();
  if (check != "ok") {
    failure = {.code = SQLITE_CORRUPT, .text = OnOneLine("integrity check: " + check), .damaged = true};
    return false;
  }
  if (!Query(db, kPrefsSchema)) return fail();
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  if (!prepare("SELECT value FROM prefs WHERE key = ?1", &get) ||
      !prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", &remove) || !prepare("DELETE FROM prefs", &removeAll))
    return fail();
  return true;
}

bool Query(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && firstValue) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *firstValue = text ? reinterpret_cast<const char*>(text) : "";
  }
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  // Later rows (quick_check lists problems one a row) need no stepping.
  sqlite3_finalize(statement);
  return ok;
}

std::string ErrorText(sqlite3* db) {
  if (!db) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  if (int error = sqlite3_system_errno(db)) text += std::string(": ") + std::strerror(error);
  return text;
}

bool StepDone(sqlite3_stmt* statement) {
  StatementReset reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

bool CopyRows(sqlite3* from, PrefsConnection& to) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(from, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) return false;
  Query(to.db, "BEGIN");
  int rc = SQLITE_OK;
  bool ok = true;
  while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
    sqlite3_bind_value(to.set, 1, sqlite3_column_value(select, 0));
    sqlite3_bind_value(to.set, 2, sqlite3_column_value(select, 1));
    ok = StepDone(to.set);
  }
  ok = ok && rc == SQLITE_DONE;
  sqlite3_finalize(select);
  Query(to.db, ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

// A read-only connection reads most files (one in use, one whose journal cannot be written). On a full
// disk the journal's shared index cannot even be grown, so the second way reads in exclusive mode, which
// keeps that index in memory, with the checkpoint at close turned off so that nothing is written.
bool ReadValues(const std::filesystem::path& file, PrefsConnection& to) {
  for (const bool exclusive : {false, true}) {
    sqlite3* reader = nullptr;
    const int flags = exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    bool copied = false;
    if (sqlite3_open_v2(file.c_str(), &reader, flags, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(reader, kPrefsBusyWaitMs);
      if (exclusive) {
        sqlite3_db_config(reader, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Query(reader, "PRAGMA query_only=1");
        Query(reader, "PRAGMA locking_mode=EXCLUSIVE");
      }
      copied = CopyRows(reader, to);
    }
    sqlite3_close_v2(reader);
    if (copied) return true;
  }
  return false;
}

}  // namespace engine::detail
